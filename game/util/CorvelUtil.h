#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
class TextMesh;
} // namespace engine

// Encoding and hashing helpers, colour and sorting helpers for drawn objects, and a few list helpers.
class CorvelUtil {
public:
    // Standard Base64 (RFC 4648 alphabet, with padding) of the bytes of the text.
    static std::string Base64Encode(std::string_view plainText);
    // Back from Base64. White space is skipped; a text that is not Base64 throws std::invalid_argument
    // with "invalid Base64 text".
    static std::string Base64Decode(std::string_view b64);
    // The same for outside input: false, and `plainText` untouched, when the text is not Base64.
    static bool TryBase64Decode(std::string_view b64, std::string& plainText);

    // MD5 of the bytes of the text as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // A sprite of the whole picture in the binary resource at `path` (PNG or JPEG): its id is the resource
    // path, its size the picture's pixel size read from the file's header, pivot at the centre, 100 pixels
    // per unit. The front end decodes the pixels when it draws the id. `hasAlpha` false asks for an opaque
    // picture. Null, with a warning, for a missing resource or one that is not a picture.
    static std::shared_ptr<engine::Sprite> LoadTexture2DToSprite(const std::string& path, bool hasAlpha);
    // The pixel size from the header of PNG or JPEG bytes; false for anything else.
    static bool ReadImageSize(std::string_view bytes, int& width, int& height);

    // Alpha only, the colour kept; nothing for a missing target. Widgets (image, raw image, text) go
    // through their graphic; a canvas group fades everything under it.
    static void SetAlpha(engine::SpriteRenderer* target, float alpha);
    static void SetAlpha(engine::TextMesh* target, float alpha);
    static void SetAlpha(engine::Graphic* target, float alpha);
    static void SetAlpha(engine::CanvasGroup* target, float alpha);
    // The colour with the given alpha.
    static void SetColor(engine::SpriteRenderer* target, engine::Color color, float alpha);
    static void SetColor(engine::TextMesh* target, engine::Color color, float alpha);
    static void SetColor(engine::Graphic* target, engine::Color color, float alpha);
    // The colour of an HTML colour text ("#rrggbb", "#rrggbbaa", a name); the text's own alpha wins, so
    // `alpha` is not used. A text that is not a colour leaves the target as it was, with a warning.
    static void SetColor(engine::SpriteRenderer* target, std::string_view hex, float alpha);
    static void SetColor(engine::TextMesh* target, std::string_view hex, float alpha);
    static void SetColor(engine::Graphic* target, std::string_view hex, float alpha);

    // The image at its sprite's native size, scaled uniformly (its local scale) to fit inside
    // targetX x targetY; scale 1 when the sprite's size is unknown or empty.
    static void AspectFitSize(engine::Image* image, float targetX, float targetY);

    // A label outline wider than 2 canvas units (the larger offset magnitude) becomes (2, -2) plus
    // ceil(width - 2) more outlines of (1, -1) in the same colour, which reads cleaner than one wide
    // offset. Nothing for a missing text or one without an outline; a second call changes nothing.
    static void AdjustOutline(engine::Text* text);

    // Sorting of an object drawn as one unit: its sorting group when it has one, else its sprite renderer.
    // The layer setters return the layer name the object had, or nothing when it has neither.
    static void SetSortingOrder(engine::GameObject* item, int order);
    static std::optional<std::string> SetSortingLayer(engine::GameObject* item, const std::string& layerName);
    static std::optional<std::string> SetSortingLayerAndOrder(engine::GameObject* item,
                                                              const std::string& layerName, int order);
    // "Default" and 0 when the object has neither (or is missing); true when one was found.
    static bool GetSortingLayerAndOrder(const engine::GameObject* item, std::string& layerName, int& order);

    static bool IsEditor() { return false; }
    static bool IsIphoneXDevice() { return false; }

    template <typename T> static std::vector<T> Clone(const std::vector<T>& list) { return list; }
    // Items are values here, so a copy of the list is already a deep copy.
    template <typename T> static std::vector<T> DeepClone(const std::vector<T>& list) { return list; }
    template <typename T> static void AddNoContains(std::vector<T>& list, const T& t) {
        if (std::find(list.begin(), list.end(), t) == list.end())
            list.push_back(t);
    }
    // Removes the first equal item, if any.
    template <typename T> static void RemoveContains(std::vector<T>& list, const T& t) {
        auto it = std::find(list.begin(), list.end(), t);
        if (it != list.end())
            list.erase(it);
    }
};

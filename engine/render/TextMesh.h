#pragma once
#include <span>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/template/EnumEntry.h"

namespace engine {

// Which point of the text sits at the object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

std::span<const EnumEntry> EnumEntries(TextAnchor);

// Text drawn in the world (floating rewards, labels over units).
class TextMesh : public Renderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Height of one character in world units.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }

    static void Reflect(TypeBuilder<TextMesh>& t);

private:
    std::string text_;
    Color color_ = Color::white();
    float characterSize_ = 1;
    int fontSize_ = 0;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
};

} // namespace engine

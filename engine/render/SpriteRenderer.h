#pragma once
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws one sprite, by its id, tinted and optionally mirrored.
class SpriteRenderer : public Renderer {
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string id) { sprite_ = std::move(id); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    // Drawn size in world units; zero draws the sprite at its own size.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) { size_ = s; }

    static void Reflect(TypeBuilder<SpriteRenderer>& t);

private:
    std::string sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    Vector2 size_{};
};

} // namespace engine

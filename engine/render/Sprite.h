#pragma once
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

// A picture the front end draws: which image (by id), its size in pixels, the pivot inside it (0..1 from
// the lower left) and how many pixels make one world unit.
class Sprite final : public Object {
public:
    Sprite() = default;
    explicit Sprite(std::string id, Vector2 size = {}, Vector2 pivot = {0.5f, 0.5f},
                    float pixelsPerUnit = 100)
        : id_(std::move(id)), size_(size), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    const std::string& id() const { return id_; }
    void SetId(std::string id) { id_ = std::move(id); }
    // Size in pixels; zero until the front end knows the picture.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }
    // Size in world units.
    Vector2 bounds() const { return {size_.x / pixelsPerUnit_, size_.y / pixelsPerUnit_}; }

private:
    std::string id_;
    Vector2 size_{};
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
};

} // namespace engine

#pragma once
#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <typename C> class TypeBuilder;

// A texture (by id) drawn in a rectangle, showing the given part of it.
class RawImage : public Graphic {
public:
    static void Reflect(TypeBuilder<RawImage>& t);

    const std::string& texture() const { return texture_; }
    void SetTexture(std::string id) { texture_ = std::move(id); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

private:
    std::string texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine

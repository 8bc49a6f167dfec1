#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

template <typename C> class TypeBuilder;

// Draws the graphic on the same object again, offset around it in the effect colour (used on labels).
class Outline : public Behaviour {
public:
    static void Reflect(TypeBuilder<Outline>& t);

    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c) { effectColor_ = c; }
    // In canvas units; x to the right, y up.
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d) { effectDistance_ = d; }
    // When set, the outline's alpha is multiplied by the graphic's.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha_ = v; }

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

} // namespace engine

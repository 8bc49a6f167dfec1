#pragma once
#include "engine/core/Component.h"

namespace engine {

template <typename C> class TypeBuilder;

// Clips everything under its object to the object's rectangle, for drawing and for hit tests. The graphic on
// the mask's own object is drawn unless showMaskGraphic is off.
class Mask : public Behaviour {
public:
    static void Reflect(TypeBuilder<Mask>& t);

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }

private:
    bool showMaskGraphic_ = true;
};

} // namespace engine

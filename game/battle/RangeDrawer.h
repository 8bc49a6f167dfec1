#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
template <typename C> class TypeBuilder;
class GameObject;
} // namespace engine

// A flat circle marker on the ground (a skill's reach): a filled fan from the centre when minRadius is 0,
// else a ring between minRadius and maxRadius, over `angle` degrees. Built on a child "Range Mesh".
class RangeDrawer : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<RangeDrawer>& t);
    static constexpr int kOutlinePoints = 31;

    std::string sortingLayer;
    int sortingOrder = 0;
    engine::Color color{1, 1, 1, 0.67f};
    engine::Vector3 originEuler{-90, 0, 0};
    float angle = 360;
    float minRadius = 0;
    float maxRadius = 3;
    engine::Ref<engine::GameObject> go;

    // Builds the marker when there is none yet (or when reDraw asks for a new one), then shows it.
    void Display(bool reDraw = false);
    void Disable();

private:
    void Build();
};

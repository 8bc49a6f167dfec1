#pragma once
#include <array>
#include <optional>

#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
}

// Geometry helpers for attackers that stop at a building: the corners of a box footprint and the point of
// it nearest to someone walking up.
class BuildingUtil {
public:
    // The four ground corners of the box around its world centre (the object's position plus its rotation
    // applied to the local centre): (-x,-z), (+x,-z), (-x,+z), (+x,+z), each half-size offset times scale.
    // The offsets are not rotated. None without a collider.
    static std::optional<std::array<engine::Vector3, 4>> BoxPositions(const engine::BoxCollider* collider,
                                                                      engine::Vector3 scale);
    // start clamped into the footprint on x and z, at the height of the box centre; zero without a collider.
    static engine::Vector3 ClosestPos(engine::Vector3 start, const engine::BoxCollider* collider);
    // The point radius away from pos toward start, on the ground plane.
    static engine::Vector3 ClosestPos(engine::Vector3 start, engine::Vector3 pos, float radius);
};

#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"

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

// A box footprint worked out once and kept while the box (its centre and size) and its object's world
// placement stay as they were: every attacker of a building asks for the same corners many times a frame.
class BoxFootprint {
public:
    // The world centre of the box (the object's position plus its rotation applied to the local centre).
    engine::Vector3 center;
    // The corners' x and z bounds, lowest first.
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    // The object's height plus the local centre's (the height ClosestPos answers at).
    float height = 0;

    // The footprint of collider as it is now, worked out again only when something it depends on
    // changed; none without a collider.
    // The check is inline: every attacker of the wall asks several times a frame.
    const BoxFootprint* Of(const engine::BoxCollider* collider) {
        if (!collider)
            return nullptr;
        const engine::Vector3 localCenter = collider->center(), size = collider->size();
        // Bitwise, so that any change at all (even to a value that compares equal) works the box out again.
        if (collider == collider_ && collider->transform()->worldStamp() == stamp_ &&
            std::memcmp(&localCenter, &localCenter_, sizeof localCenter) == 0 &&
            std::memcmp(&size, &size_, sizeof size) == 0)
            return this;
        return Refresh(collider);
    }
    // As BuildingUtil::ClosestPos(start, collider) for the collider this footprint was taken from.
    engine::Vector3 ClosestPos(engine::Vector3 start) const {
        return engine::Vector3(std::max(minX, std::min(start.x, maxX)), height,
                               std::max(minZ, std::min(start.z, maxZ)));
    }

private:
    const BoxFootprint* Refresh(const engine::BoxCollider* collider);
    const engine::BoxCollider* collider_ = nullptr;
    uint64_t stamp_ = 0;
    engine::Vector3 localCenter_, size_;
};

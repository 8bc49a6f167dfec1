/*
 * Works out where an attacker should stop at a building, either on a box footprint or on a circle
 * around a point. BoxPositions supplies the corners that both ClosestPos and the cached footprint
 * take their bounds from. BoxFootprint::Refresh stores the bounds together with the inputs they
 * came from, which its inline check compares on the next request.
 */
#include "game/battle/BuildingUtil.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

using engine::Vector3;

std::optional<std::array<Vector3, 4>> BuildingUtil::BoxPositions(const engine::BoxCollider* collider,
                                                                 Vector3 scale) {
    if (!collider)
        return std::nullopt;
    const engine::Transform* t = collider->transform();
    const Vector3 c = t->position() + t->rotation() * collider->center();
    const Vector3 h = collider->size() * 0.5f;
    return std::array<Vector3, 4>{
        c + Vector3::Scale(Vector3(-h.x, 0, -h.z), scale),
        c + Vector3::Scale(Vector3(h.x, 0, -h.z), scale),
        c + Vector3::Scale(Vector3(-h.x, 0, h.z), scale),
        c + Vector3::Scale(Vector3(h.x, 0, h.z), scale),
    };
}

Vector3 BuildingUtil::ClosestPos(Vector3 start, const engine::BoxCollider* collider) {
    const auto box = BoxPositions(collider, Vector3::one());
    if (!box)
        return Vector3::zero();
    const auto& p = *box;
    // min/max rather than clamp: a box authored with a negative size must not turn the bounds around.
    auto clampTo = [](float v, float a, float b) {
        return std::max(std::min(a, b), std::min(v, std::max(a, b)));
    };
    // With x corners at -2 and 2, a start at x 5 gives 2, while a start inside the box keeps its
    // own x and z.
    return Vector3(clampTo(start.x, p[0].x, p[1].x),
                   collider->transform()->position().y + collider->center().y,
                   clampTo(start.z, p[0].z, p[2].z));
}

const BoxFootprint* BoxFootprint::Refresh(const engine::BoxCollider* collider) {
    const engine::Transform* t = collider->transform();
    const uint64_t stamp = t->worldStamp();
    const Vector3 localCenter = collider->center();
    const Vector3 size = collider->size();
    // Dereferenced without a check because Of has already turned away a null collider.
    const auto p = *BuildingUtil::BoxPositions(collider, Vector3::one());
    center = t->position() + t->rotation() * localCenter;
    // Sorted here so that the inline ClosestPos can clamp without ordering the bounds each time.
    minX = std::min(p[0].x, p[1].x);
    maxX = std::max(p[0].x, p[1].x);
    minZ = std::min(p[0].z, p[2].z);
    maxZ = std::max(p[0].z, p[2].z);
    // The local centre's y is added unrotated, as in BuildingUtil::ClosestPos, so on a tilted
    // object this can differ from center.y.
    height = t->position().y + localCenter.y;
    collider_ = collider;
    stamp_ = stamp;
    localCenter_ = localCenter;
    size_ = size;
    return this;
}

Vector3 BuildingUtil::ClosestPos(Vector3 start, Vector3 pos, float radius) {
    Vector3 d = start - pos;
    d.y = 0;
    // For pos (0, 0, 0), radius 2 and start (3, 1, 4) the result is (1.2, 0, 1.6); the height
    // stays that of pos.
    return pos + d.normalized() * radius;
}

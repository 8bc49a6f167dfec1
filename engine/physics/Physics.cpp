/*
 * Answers physics queries for the current world: a query finds that world's scene, reduces the
 * trigger option to a yes or no and lets the scene do the work. Without a scene the answer is no
 * hit or an empty list. The trigger default and the matrix of ignored layer pairs sit in one
 * process-wide object, so they are shared between worlds and last until changed or reset.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {
struct Settings {
    bool queriesHitTriggers = false;
    std::array<uint32_t, 32> ignored{}; // bit j of row i: layers i and j never touch
};

Settings& Global() {
    static Settings s;
    return s;
}

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}
} // namespace

bool Physics::queriesHitTriggers() {
    return Global().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    Global().queriesHitTriggers = hit;
}

// UseGlobal follows the setting at the time of the call; a value other than these two leaves
// triggers out.
bool Physics::HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Global().queriesHitTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Find(World::Current());
    // With no scene the && stops here and hit is not written.
    return scene && scene->Raycast(ray, hit, maxDistance, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Find(World::Current());
    return scene ? scene->RaycastAll(ray, maxDistance, layerMask, HitTriggers(triggers))
                 : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsScene* scene = PhysicsScene::Find(World::Current());
    return scene ? scene->OverlapSphere(position, radius, layerMask, HitTriggers(triggers))
                 : std::vector<Collider*>{};
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Gathers the full overlap list just to test it for emptiness, so it costs as much as
    // OverlapSphere.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Keeps the row index inside the array and the shift below 32 bits; a bad layer changes
    // nothing.
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
        return;
    auto& rows = Global().ignored;
    // Writing both rows keeps the matrix symmetric, so a lookup may name the layers in either
    // order: ignoring 2 and 5 sets bit 5 of row 2 and bit 2 of row 5.
    auto set = [&](int i, int j) {
        if (ignore)
            rows[static_cast<size_t>(i)] |= 1u << j;
        else
            rows[static_cast<size_t>(i)] &= ~(1u << j);
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
        return false;
    // With 2 and 5 ignored, row 2 holds 32, and 32 >> 5 leaves 1.
    return (Global().ignored[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

void Physics::ResetSettings() {
    // Replaces both settings at once: queries skip triggers by default and no layer pair is
    // ignored.
    Global() = Settings{};
}

} // namespace engine

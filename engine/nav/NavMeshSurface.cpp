/*
 * Builds the navigation mesh of the object's world from ground rectangles and enabled obstacles.
 * BuildNavMesh remembers the version the scene gave its mesh, and OnDisable clears the mesh only
 * while that version is current, so one built later by something else stays.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationScene.h"

namespace engine {

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
    NavMeshGeometry g;
    const Transform* t = transform();
    for (const auto& r : ground_) {
        float hx = r.sizeX * 0.5f, hz = r.sizeZ * 0.5f;
        // Each corner is transformed by itself, so the ground follows the object's rotation and
        // scale.
        g.AddQuad(t->TransformPoint(r.center + Vector3(-hx, 0, -hz)),
                  t->TransformPoint(r.center + Vector3(-hx, 0, hz)),
                  t->TransformPoint(r.center + Vector3(hx, 0, hz)),
                  t->TransformPoint(r.center + Vector3(hx, 0, -hz)));
    }
    for (NavMeshObstacle* o : gameObject()->world()->FindObjectsOfType<NavMeshObstacle>())
        if (o->isActiveAndEnabled())
            g.obstacles.push_back(o->WorldBox());
    return g;
}

bool NavMeshSurface::BuildNavMesh(std::string* error) {
    std::string why;
    NavigationScene& scene = NavigationScene::For(gameObject()->world());
    if (!scene.Build(CollectGeometry(), settings_, &why)) {
        Log::Warn("navigation surface " + name() + ": " + why);
        if (error)
            *error = why;
        return false;
    }
    builtVersion_ = scene.meshVersion();
    return true;
}

void NavMeshSurface::Start() {
    // Ground added in code wins over the template's rectangle, which also needs both sizes above
    // zero.
    if (ground_.empty() && groundSize_.x > 0 && groundSize_.y > 0)
        AddGroundRectangle(groundCenter_, groundSize_.x, groundSize_.y);
    if (buildOnStart_)
        BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    NavigationScene* scene = NavigationScene::Find(gameObject()->world());
    if (scene && scene->meshVersion() == builtVersion_)
        scene->Clear();
    builtVersion_ = -1;
}

} // namespace engine

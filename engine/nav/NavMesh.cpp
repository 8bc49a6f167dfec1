/*
 * Passes the static NavMesh calls on to the NavigationScene of the current world. Build obtains a
 * scene through For, while the queries and Clear use Find and fall back to a default answer or do
 * nothing without one. Crowd settings are not tied to a world: they are one shared value that
 * NavigationScene reads at each step.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavigationScene.h"

namespace engine {

namespace {
NavCrowdSettings g_crowdSettings;
} // namespace

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // Taken before the insert, so it is the index of a. Triangles do not share vertices.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    // The builder reads ground as facing up; turn triangles given the other way round.
    bool up = Vector3::Cross(b - a, c - a).y >= 0;
    // With b - a along +x and c - a along +z the cross product's y is negative, so b and c swap. A
    // vertical triangle has y = 0 and keeps its order.
    triangles.insert(triangles.end(), {base, up ? base + 1 : base + 2, up ? base + 2 : base + 1});
}

void NavMeshGeometry::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Splits along the diagonal from a to c, which is why the corners must follow the edge.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void NavMeshGeometry::AddRectangle(Vector3 center, float sizeX, float sizeZ) {
    float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    AddQuad(center + Vector3(-hx, 0, -hz), center + Vector3(-hx, 0, hz), center + Vector3(hx, 0, hz),
            center + Vector3(hx, 0, -hz));
}

void NavMeshGeometry::AddObstacle(Vector3 center, Vector3 size, Quaternion rotation) {
    obstacles.push_back({center, size, rotation});
}

bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                    std::string* error) {
    World* w = World::Current();
    if (!w) {
        if (error)
            *error = "no world is running";
        return false;
    }
    return NavigationScene::For(w).Build(geometry, settings, error);
}

void NavMesh::Clear() {
    if (NavigationScene* s = NavigationScene::Find(World::Current()))
        s->Clear();
}

bool NavMesh::IsBuilt() {
    NavigationScene* s = NavigationScene::Find(World::Current());
    return s && s->built();
}

NavMeshBuildSettings NavMesh::buildSettings() {
    NavigationScene* s = NavigationScene::Find(World::Current());
    return s ? s->settings() : NavMeshBuildSettings{};
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    NavigationScene* s = NavigationScene::Find(World::Current());
    // Reset before the scene is tested, so a failed call leaves no earlier hit behind.
    hit = NavMeshHit{};
    return s && s->SamplePosition(source, hit, maxDistance);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    NavigationScene* s = NavigationScene::Find(World::Current());
    path.ClearCorners();
    return s && s->CalculatePath(from, to, path);
}

void NavMesh::SetCrowdSettings(const NavCrowdSettings& settings) {
    g_crowdSettings = settings;
}

NavCrowdSettings NavMesh::crowdSettings() {
    return g_crowdSettings;
}

} // namespace engine

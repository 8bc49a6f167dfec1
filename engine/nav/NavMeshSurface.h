#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

template <typename C> class TypeBuilder;

// The walkable ground of a scene: rectangles in the object's space. When it starts it builds the world's
// navigation mesh from them and from every active obstacle; disabling it removes the mesh it built.
class NavMeshSurface : public Behaviour {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<NavMeshSurface>& t);
    struct GroundRect {
        Vector3 center; // in the surface object's space
        float sizeX = 1, sizeZ = 1;
    };

    const std::vector<GroundRect>& ground() const { return ground_; }
    void AddGroundRectangle(Vector3 localCenter, float sizeX, float sizeZ) {
        ground_.push_back({localCenter, sizeX, sizeZ});
    }
    void ClearGround() { ground_.clear(); }
    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& s) { settings_ = s; }
    bool buildOnStart() const { return buildOnStart_; }
    void SetBuildOnStart(bool b) { buildOnStart_ = b; }

    // The ground and obstacles as build input, in world space.
    NavMeshGeometry CollectGeometry() const;
    // Builds now; on failure logs and returns the reason through error, keeping any previous mesh.
    bool BuildNavMesh(std::string* error = nullptr);

    void Start() override;
    void OnDisable() override;

private:
    std::vector<GroundRect> ground_;
    // One ground rectangle a template gives (used when no rectangle was added in code).
    Vector3 groundCenter_{};
    Vector2 groundSize_{0, 0};
    NavMeshBuildSettings settings_;
    bool buildOnStart_ = true;
    int builtVersion_ = -1;
};

} // namespace engine

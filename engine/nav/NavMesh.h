#pragma once
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// How the walkable surface is carved out of the declared ground: the size of the agents it is built for
// and the resolution of the voxel grid behind it.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f; // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f; // clearance needed under overhangs
    float agentClimb = 0.4f;  // highest step walked up
    float agentSlope = 45.0f; // steepest walkable ground, degrees
    float cellSize = 0.2f;    // voxel width; smaller is finer and slower to build
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f; // islands smaller than this (world units squared) are dropped
};

// An axis-aligned box in its own frame, turned by rotation: the ground under it is not walkable.
struct NavMeshObstacleBox {
    Vector3 center;
    Vector3 size{1, 1, 1};
    Quaternion rotation;
};

// What a scene declares for its navigation mesh: walkable ground triangles and obstacle boxes.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles; // three vertex indices each; winding does not matter
    std::vector<NavMeshObstacleBox> obstacles;

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A flat rectangle of ground centred on center, size.x wide along x and size.y deep along z.
    void AddRectangle(Vector3 center, float sizeX, float sizeZ);
    // Four corners in order around the edge.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    void AddObstacle(Vector3 center, Vector3 size, Quaternion rotation = {});
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus {
    PathComplete, // reaches the requested point
    PathPartial,  // ends at the reachable point nearest to it
    PathInvalid,  // no path: the start or the target is off the mesh
};

// A path over the mesh as corner points from start to end.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// Crowd-wide steering quality. The cheap preset trades smoother steering for time: shorter look-ahead and
// neighbour range, no topology optimisation, and the lowest avoidance sampling for every agent. A crowd
// of more than cheapAboveAgents agents (0: no limit) steers with it too, so a frame's cost stays flat as
// a battle grows; it goes back to the fine steering below three quarters of that.
// The crowd steers stepsPerSecond times a second (0: every frame); on the frames between its steps the
// agents are carried along their velocity, so they still move smoothly with every frame. A big crowd
// steers bigCrowdStepsPerSecond times a second instead (0: at the usual rate): packed at the wall, its
// walkers change course little, and its neighbour queries grow with the crowd's density.
struct NavCrowdSettings {
    bool cheapAvoidance = false;
    int cheapAboveAgents = 150;
    int stepsPerSecond = 20;
    int bigCrowdStepsPerSecond = 10;
    static NavCrowdSettings Cheap() { return NavCrowdSettings{true}; }
    static NavCrowdSettings Fine() { return NavCrowdSettings{false, 0, 0, 0}; }
};

// The navigation mesh of the current world. Agents walk on the most recently built mesh; building again
// replaces it and agents are placed on the new one.
class NavMesh {
public:
    // Builds from the geometry. On bad input (no ground, nothing walkable, a grid too large) returns false,
    // writes the reason to error when given, and keeps the previous mesh.
    static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {},
                      std::string* error = nullptr);
    static void Clear();
    static bool IsBuilt();
    static NavMeshBuildSettings buildSettings();

    // The nearest point of the mesh within maxDistance of source.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
    // A path between two points; true when a complete or partial path was found.
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);

    static void SetCrowdSettings(const NavCrowdSettings& settings);
    static NavCrowdSettings crowdSettings();
};

} // namespace engine

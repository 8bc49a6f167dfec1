#pragma once
#include <array>
#include <span>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/template/EnumEntry.h"

namespace engine {

template <typename C> class TypeBuilder;

class NavigationScene;

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

inline constexpr std::array<EnumEntry, 5> kObstacleAvoidanceTypeNames{{
    {"NoObstacleAvoidance", 0},
    {"LowQualityObstacleAvoidance", 1},
    {"MedQualityObstacleAvoidance", 2},
    {"GoodQualityObstacleAvoidance", 3},
    {"HighQualityObstacleAvoidance", 4},
}};
inline std::span<const EnumEntry> EnumEntries(ObstacleAvoidanceType) {
    return kObstacleAvoidanceTypeNames;
}

// Walks its object over the navigation mesh to a destination, steering around other agents. The crowd
// moves every agent once per frame after the behaviours' updates, with scaled time, and writes the new
// position to the transform (height taken from the mesh). The agent joins the crowd when it is enabled on
// an active object and a mesh is there to stand on, and leaves it when disabled or destroyed. Moving the
// transform by hand puts the agent at the new place.
class NavMeshAgent : public Behaviour {
public:
    // Fields a template can set.
    static void Reflect(TypeBuilder<NavMeshAgent>& t);
    ~NavMeshAgent() override;

    // Plans a path to target and starts walking (unless stopped). False when the agent is not on a mesh or
    // the target is nowhere near it; a destination set before the agent is placed is used once it is.
    bool SetDestination(Vector3 target);
    // The requested destination, or the agent's position when it has none.
    Vector3 destination() const;
    // Drops the path; the agent stays where it is.
    void ResetPath();
    // Moves the agent to the nearest mesh point to position, keeping its destination.
    bool Warp(Vector3 position);
    // A path from the agent's position to target, without changing what the agent does.
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;
    // True when the path to target would only be partial (it ends at the reachable point nearest to target);
    // false for a complete path and when there is no path at all.
    bool IsPathPartial(Vector3 target) const;

    bool isStopped() const { return isStopped_; }
    // Stopping keeps the path and slows the agent down at its acceleration; resuming walks it on.
    void SetIsStopped(bool stopped);
    Vector3 velocity() const;
    // Overrides the current velocity (zero halts the agent at once).
    void SetVelocity(Vector3 v);
    Vector3 desiredVelocity() const;
    // Distance left along the path; 0 without a path.
    float remainingDistance() const;
    bool hasPath() const;
    // Paths are planned when asked, so none is ever pending.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    bool isOnNavMesh() const;

    float speed() const { return speed_; }
    void SetSpeed(float s) { Set(speed_, s); }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a) { Set(acceleration_, a); }
    // Degrees per second the object turns towards its direction of travel.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float a) { angularSpeed_ = a; }
    // The agent stops this close to its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d; }
    float radius() const { return radius_; }
    void SetRadius(float r) { Set(radius_, r); }
    float height() const { return height_; }
    void SetHeight(float h) { Set(height_, h); }
    // Height of the object's origin above the mesh.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float o) { baseOffset_ = o; }
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool b) { autoBraking_ = b; }
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool u) { updatePosition_ = u; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool u) { updateRotation_ = u; }
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t) {
        avoidance_ = t;
        paramsDirty_ = true;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationScene;
    void Set(float& field, float v) {
        field = v;
        paramsDirty_ = true;
    }

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    bool autoBraking_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::MedQualityObstacleAvoidance;

    // Crowd state, kept by the navigation scene.
    NavigationScene* scene_ = nullptr;
    int crowdIndex_ = -1;
    bool paramsDirty_ = true;
    bool idle_ = false; // the crowd runs it with the short idle settings
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool isStopped_ = false;
    Vector3 destination_;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    bool written_ = false;
    Vector3 lastWritten_;
    // The position last asked of the transform; lastWritten_ is where the transform put it.
    Vector3 lastWanted_;
};

} // namespace engine

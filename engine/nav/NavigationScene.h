#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/physics/WorldServices.h"

namespace engine {

class NavMeshAgent;
class World;

// The navigation mesh, its queries and the agent crowd of one world. The crowd steps once per frame in the
// after-update phase with scaled time; a paused game leaves every agent where it is.
class NavigationScene : public WorldService {
public:
    explicit NavigationScene(World* world);
    ~NavigationScene() override;

    static NavigationScene& For(World* world);
    static NavigationScene* Find(World* world);

    bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, std::string* error);
    void Clear();
    bool built() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    // A counter that changes with every build and clear, so a surface can tell whether the mesh is its own.
    int meshVersion() const { return meshVersion_; }
    // Meshes this process has built with the voxel builder (not taken from the kept or shipped ones).
    static int freshBuilds() { return freshBuilds_; }
    // Forgets the meshes kept by this process, so the next build reads the shipped ones or builds.
    static void ForgetKeptBuilds();

    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    size_t agentCount() const { return agents_.size(); }

    void Step() override;

private:
    friend class NavMeshAgent;
    struct Detour;

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    bool AgentSetDestination(NavMeshAgent* agent);
    void AgentSetStopped(NavMeshAgent* agent, bool stopped);
    void AgentResetPath(NavMeshAgent* agent);
    bool AgentWarp(NavMeshAgent* agent, Vector3 position);
    Vector3 AgentVelocity(const NavMeshAgent* agent, bool desired) const;
    void AgentSetVelocity(NavMeshAgent* agent, Vector3 v);
    float AgentRemainingDistance(const NavMeshAgent* agent) const;
    bool AgentOnMesh(const NavMeshAgent* agent) const;
    Vector3 AgentPosition(const NavMeshAgent* agent) const;

    // Puts the mesh of data (dtAlloc'd; the mesh owns it from here, whatever the outcome) in place.
    bool Install(unsigned char* data, int size, const NavMeshBuildSettings& settings, std::string* error);
    bool TryPlace(NavMeshAgent* agent, Vector3 at);
    void RemoveFromCrowd(NavMeshAgent* agent);
    bool RequestPath(NavMeshAgent* agent, bool allowSmallMove);
    void PushParams(NavMeshAgent* agent);
    void RebuildCrowd(int capacity, float maxRadius);
    void WriteBack(NavMeshAgent* agent, float dt, float ahead);
    // Between the crowd's steps an agent's transform runs ahead of the crowd; an agent that stops
    // or loses its path between them stays where it was drawn instead of snapping back.
    void SettleCarry(NavMeshAgent* agent);

    World* world_;
    NavMeshBuildSettings settings_;
    int meshVersion_ = 0;
    static inline int freshBuilds_ = 0;
    std::unique_ptr<Detour> dt_;
    std::vector<NavMeshAgent*> agents_;
    float sinceCrowdStep_ = 0; // game time the agents were carried since the crowd last steered
};

} // namespace engine

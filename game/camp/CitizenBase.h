#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class NavMeshAgent;
} // namespace engine
class AnimHeroAnim;

// A small walking townsperson on its own navigation agent: a gold mine worker looping over the mine's
// route, or a wanderer strolling between the town's points. It reports each target it reaches once.
class CitizenBase : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<CitizenBase>& t);

    // Within this squared distance (0.3 units) a target counts as reached.
    static constexpr float kReachSqr = 0.09f;

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<AnimHeroAnim> anim;
    bool run = false;
    // The current target has been reported.
    bool end = false;
    int index = 0;
    std::vector<engine::Vector3> targets;
    // Called once on reaching each target, with the target's index.
    engine::Event<CitizenBase*, int> TargetCallBack;

    void Awake() override;
    void Update() override;

    void Run(bool random);
    // Walks on to the next target, or to a random one.
    void Next(bool random);
    void Next() { Next(false); }
};

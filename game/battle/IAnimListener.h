#pragma once

namespace engine {
struct AnimatorStateInfo;
}

// Hears the animator's state changes (forwarded by the state behaviour on each state).
class IAnimListener {
public:
    virtual ~IAnimListener() = default;
    virtual void OnStateEnter(const engine::AnimatorStateInfo& stateInfo) = 0;
    virtual void OnStateExit(const engine::AnimatorStateInfo& stateInfo) = 0;
};

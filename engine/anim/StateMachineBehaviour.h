#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Hooks on one animator state: entry (when a transition to it begins, or at once for a switch), every
// animator update while it plays, and exit (when the transition away from it ends). Attach to a state by
// name with Animator::AddStateBehaviour, or name a registered type in the controller's "behaviours".
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    // Makes a type nameable from controller files; each animator gets its own instance.
    static void Register(const std::string& typeName, Factory factory);
    // A new instance of a registered type, or null.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& typeName);
};

} // namespace engine

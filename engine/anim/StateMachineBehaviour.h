#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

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
    // False for a behaviour whose type leaves OnStateUpdate alone: a state whose behaviours are all such
    // skips the update hook (a state info and a copy of the list per animator per frame).
    bool UsesStateUpdate() const { return usesStateUpdate_; }

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    // Makes a type nameable from controller files; each animator gets its own instance.
    static void Register(const std::string& typeName, Factory factory);
    // A new instance of a registered type, or null.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& typeName);

protected:
    // For the constructor of a type that does not override OnStateUpdate (checked when it compiles).
    template <typename Self> void SkipsStateUpdate(const Self*) {
        static_assert(
            std::is_same_v<decltype(&Self::OnStateUpdate), decltype(&StateMachineBehaviour::OnStateUpdate)>,
            "a behaviour that overrides OnStateUpdate must not skip it");
        usesStateUpdate_ = false;
    }

private:
    bool usesStateUpdate_ = true;
};

} // namespace engine

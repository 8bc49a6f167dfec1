#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

// Runs an animator controller on its object: parameters, the current state of each layer, transitions and
// cross-fades, and clip events, which reach the object's behaviours as named messages
// (GameObject::SendMessage(function, string)). Animators advance after the behaviours' Update, on scaled
// time unless `unscaledTime` is set.
class Animator : public Behaviour {
public:
    // Resource path of the controller, e.g. "Animators/Sample"; loaded on first use.
    std::string controller;
    // Follow real time instead of game time (menus that play while the game is paused).
    bool unscaledTime = false;

    Animator() = default;
    ~Animator() override;

    static int StringToHash(const std::string& name);

    // Uses a controller made in code (or loaded elsewhere) instead of the resource path.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeController();

    // Playback speed factor of every layer; negative values are taken as 0.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }

    // Switches at once. layer -1: the first layer with that state. A normalised time below 0 starts the
    // state from its beginning unless it is already playing, when it carries on.
    void Play(const std::string& stateNameOrPath, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    // Blends into the state over duration seconds (0 switches at once), starting it at normalizedOffset.
    void CrossFade(const std::string& stateNameOrPath, float duration, int layer = -1,
                   float normalizedOffset = 0);

    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    // A trigger stays set until a transition uses it (or it is reset).
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    float GetFloat(const std::string& name);
    float GetFloat(int id);
    int GetInteger(const std::string& name);
    int GetInteger(int id);
    bool GetBool(const std::string& name);
    bool GetBool(int id);
    bool HasParameter(const std::string& name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // GetCurrentAnimatorStateInfo(layer).IsName(nameOrPath) and .IsTag(tag) without building the state
    // info: units ask every frame whether they may walk.
    bool CurrentStateIs(int layer, std::string_view nameOrPath);
    bool CurrentStateHasTag(int layer, std::string_view tag);
    // The state being faded into; not valid unless the layer is in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    int layerCount();
    int GetLayerIndex(const std::string& layerName);

    // Attaches hooks to a state (full path, path inside the layer, or short name; every layer that has
    // it). False when no state has that name.
    bool AddStateBehaviour(const std::string& stateNameOrPath,
                           std::shared_ptr<StateMachineBehaviour> behaviour);
    // The first attached behaviour of a type.
    template <typename T> T* GetBehaviour() {
        EnsureLoaded();
        for (auto& layer : layers_)
            for (auto& list : layer.behaviours)
                for (auto& b : list)
                    if (auto* t = dynamic_cast<T*>(b.get()))
                        return t;
        return nullptr;
    }

    // Advances every layer by deltaTime seconds (before the animator's speed). The world's animator
    // system calls this once per frame.
    void UpdateAnimator(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;     // normalised
        double previous = 0; // normalised time before this update
        bool fresh = true;   // entered since the last update: events at its start time still fire
    };
    struct Layer {
        Playing current, next;
        bool inTransition = false;
        float transitionDuration = 0, transitionElapsed = 0;
        bool entered = false;
        uint32_t generation = 0; // bumped on every state change, so an update stops when a callback switches
        // The inputs of the last evaluation of transitions that started none and waited for no exit time.
        struct Quiet {
            bool valid = false;
            uint64_t version = 0;
            int current = -1, next = -1;
        } quiet;
        std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours; // per state
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    bool EnsureLoaded();
    void Build();
    int Parameter(int hash, const std::string& label, AnimatorParameterType type, const char* op);
    int FindStateAnyLayer(const std::string& nameOrPath, int hash, int layer, int& state);
    void PlayResolved(int layer, int state, float normalizedTime, const std::string& label);
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    // The state the layer plays now; none without a controller or such a layer.
    const AnimatorStateDef* CurrentStateDef(int layer);
    double StateSpeed(int layer, int state) const;
    bool Advance(int layer, Playing& p, double seconds, uint32_t generation);
    bool ExitTimeReached(int layer, const AnimatorTransition& t) const;
    bool ConditionsMet(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    bool EvaluateTransitions(int layer);
    void StartTransition(int layer, int state, float duration, float offset);
    void SwitchTo(int layer, int state, double normalizedTime);
    void FinishTransition(int layer);
    enum class Hook { Enter, Update, Exit };
    // Runs a state's hooks; false when the animator went away meanwhile.
    bool RunHooks(Hook hook, int layer, const Playing& p);

    std::shared_ptr<const AnimatorController> controller_;
    std::string loadedPath_;
    bool codeController_ = false;
    bool updating_ = false;
    float speed_ = 1;
    std::vector<Layer> layers_;
    std::vector<Value> values_;
    // Counts changes of values_, so a layer can tell that its transitions' conditions read the same.
    uint64_t valuesVersion_ = 0;
    template <typename T> void Put(T& slot, T value) {
        if (slot != value) {
            slot = value;
            ++valuesVersion_;
        }
    }
};

} // namespace engine

/*
 * Plays animator controllers: keeps the state of each layer, moves its time on, fires clip events
 * and runs the states' behaviours. OnEnable lists an animator with one shared AnimatorSystem,
 * which the current world runs after the behaviours' Update and which calls UpdateAnimator. Game
 * code steers through parameters, tested by EvaluateTransitions, or directly through Play and
 * CrossFade; both ways lead to SwitchTo or StartTransition. Hooks and event handlers may change
 * the state or destroy the animator midway, so the update code compares a layer's generation and
 * tests a Ref after calling out.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Normalised times summed from float frame steps land a hair short of authored times.
constexpr double kEpsilon = 1e-6;
// Most loop passes of one clip whose events one update plays through.
constexpr int64_t kMaxEventPasses = 100;

// Advances every enabled animator once per frame, after the behaviours' Update.
struct AnimatorSystem {
    // The function registered with the world holds the only lasting reference to the Token. Its
    // destructor therefore runs when the world lets go of that function, and empties the list of
    // animators.
    struct Token {
        int generation;
        explicit Token(int g) : generation(g) {}
        ~Token();
    };
    std::vector<ObjectId> animators;
    std::weak_ptr<Token> link;
    World* world = nullptr;
    int generation = 0;

    void EnsureTicking() {
        World* w = World::Current();
        // A live token for the same world means the function is already registered; a second one
        // would advance the animators twice a frame. Without a world nothing is registered, and a
        // later OnEnable tries again.
        if (!w || (!link.expired() && world == w))
            return;
        auto token = std::make_shared<Token>(++generation);
        link = token;
        world = w;
        w->AddSystem(FramePhase::AfterUpdate, [token] { Run(); });
    }

    static void Run();
};

AnimatorSystem& System() {
    static AnimatorSystem system;
    return system;
}

AnimatorSystem::Token::~Token() {
    AnimatorSystem& s = System();
    // Only the newest token clears the list. When another world has taken over, the earlier
    // world's token may die later, and its lower number keeps it from emptying the list now in
    // use.
    if (s.generation == generation) {
        s.animators.clear();
        s.world = nullptr;
    }
}

void AnimatorSystem::Run() {
    // A copy, because hooks and events run by the updates can enable or disable animators and so
    // change the list. An animator enabled during the pass waits for the next one.
    const std::vector<ObjectId> snapshot = System().animators;
    for (ObjectId id : snapshot) {
        // Only animators put their ids here, and an id never resolves to another object.
        auto* a = static_cast<Animator*>(Object::Resolve(id));
        if (!a || !a->gameObject() || a->gameObject()->IsDestroying() || !a->isActiveAndEnabled())
            continue;
        // A hook or event handler that throws ends only its own animator's update; the others
        // still run.
        try {
            a->UpdateAnimator(a->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        } catch (const std::exception& e) {
            Log::Error("animator on " + a->gameObject()->name() + " failed: " + e.what());
        }
    }
}

} // namespace

Animator::~Animator() = default;

int Animator::StringToHash(const std::string& name) {
    // 32-bit FNV-1a: stable across runs and platforms, so hashes can be kept in static fields.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The cast keeps the bits, so a negative hash is an ordinary one and not an error: "a" gives
    // 0xE40C292C, which is -468965076.
    return static_cast<int>(h);
}

void Animator::OnEnable() {
    AnimatorSystem& s = System();
    s.EnsureTicking();
    if (std::find(s.animators.begin(), s.animators.end(), id()) == s.animators.end())
        s.animators.push_back(id());
}

// Only the list entry goes; layers_ and values_ stay, so an animator that is enabled again
// continues where it stopped.
void Animator::OnDisable() {
    auto& list = System().animators;
    list.erase(std::remove(list.begin(), list.end(), id()), list.end());
}

// Refused during an update, which holds references into layers_ and controller_. Given a
// controller, codeController_ makes EnsureLoaded ignore the path in controller; given null, the
// cleared loadedPath_ lets that path load again. Build then starts over from the default states
// and values.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    if (updating_) {
        Log::Error("an animator's controller cannot change while it updates");
        return;
    }
    controller_ = std::move(c);
    codeController_ = controller_ != nullptr;
    loadedPath_.clear();
    Build();
}

const AnimatorController* Animator::runtimeController() {
    return EnsureLoaded() ? controller_.get() : nullptr;
}

bool Animator::EnsureLoaded() {
    if (codeController_)
        return controller_ != nullptr;
    if (controller.empty())
        return false;
    if (controller == loadedPath_)
        return controller_ != nullptr;
    // A path changed during an update waits until the update is over, since that still works on
    // the present controller and layers.
    if (updating_)
        return controller_ != nullptr;
    // Noted before loading, so a path that fails is not tried again on every call, only once
    // controller names a different one.
    loadedPath_ = controller;
    controller_ = AnimatorController::Load(controller);
    Build();
    return controller_ != nullptr;
}

void Animator::Build() {
    // Everything built here runs parallel to the controller: values_[i] belongs to parameters[i],
    // layers_[i] to layers[i] and behaviours[s] to states[s], so one index serves both sides.
    // Behaviours added through AddStateBehaviour go with the old layers.
    layers_.clear();
    values_.clear();
    ++valuesVersion_;
    if (!controller_)
        return;
    for (const auto& p : controller_->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        values_.push_back(v);
    }
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayerDef& def = controller_->layers[i];
        Layer& L = layers_[i];
        L.current.state = def.defaultState;
        L.behaviours.resize(def.states.size());
        for (size_t s = 0; s < def.states.size(); ++s)
            for (const auto& typeName : def.states[s].behaviours) {
                std::unique_ptr<StateMachineBehaviour> b = StateMachineBehaviour::Create(typeName);
                if (!b) {
                    Log::Error("animator state " + def.states[s].fullPath + ": unknown state behaviour " +
                               typeName);
                    continue;
                }
                L.behaviours[s].push_back(std::shared_ptr<StateMachineBehaviour>(std::move(b)));
            }
    }
}

// --- parameters -------------------------------------------------------------------------------------------

int Animator::Parameter(int hash, const std::string& label, AnimatorParameterType type, const char* op) {
    // The index found is good for both controller_->parameters and values_. On -1 the setters do
    // nothing and the getters give 0 or false; a missing controller gives it without a warning.
    if (!EnsureLoaded())
        return -1;
    const int index = controller_->FindParameter(hash);
    if (index < 0) {
        Log::Warn("animator on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                  ": no parameter " + label + " (" + op + ")");
        return -1;
    }
    if (controller_->parameters[index].type != type) {
        Log::Warn("animator parameter " + controller_->parameters[index].name + " is not of the type " + op +
                  " uses");
        return -1;
    }
    return index;
}

namespace {
// A hash cannot be turned back into its name, so warnings show the number instead, such as #42.
std::string Label(int id) {
    std::string label(1, '#'); // built up in steps: g++ 12 warns falsely on "#" + to_string
    label += std::to_string(id);
    return label;
}
} // namespace

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        Put(values_[i].f, value);
}
void Animator::SetFloat(int id, float value) {
    if (int i = Parameter(id, Label(id), AnimatorParameterType::Float, "SetFloat"); i >= 0)
        Put(values_[i].f, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        Put(values_[i].i, value);
}
void Animator::SetInteger(int id, int value) {
    if (int i = Parameter(id, Label(id), AnimatorParameterType::Int, "SetInteger"); i >= 0)
        Put(values_[i].i, value);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        Put(values_[i].b, value);
}
void Animator::SetBool(int id, bool value) {
    if (int i = Parameter(id, Label(id), AnimatorParameterType::Bool, "SetBool"); i >= 0)
        Put(values_[i].b, value);
}
// A trigger is kept in the bool slot and stays set until a transition that tests it is taken,
// ResetTrigger clears it or Build restores the defaults.
void Animator::SetTrigger(const std::string& name) {
    if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        Put(values_[i].b, true);
}
void Animator::SetTrigger(int id) {
    if (int i = Parameter(id, Label(id), AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        Put(values_[i].b, true);
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Parameter(StringToHash(name), name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        Put(values_[i].b, false);
}
void Animator::ResetTrigger(int id) {
    if (int i = Parameter(id, Label(id), AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        Put(values_[i].b, false);
}
float Animator::GetFloat(const std::string& name) {
    int i = Parameter(StringToHash(name), name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0;
}
float Animator::GetFloat(int id) {
    int i = Parameter(id, Label(id), AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[i].f : 0;
}
int Animator::GetInteger(const std::string& name) {
    int i = Parameter(StringToHash(name), name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int id) {
    int i = Parameter(id, Label(id), AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetBool(const std::string& name) {
    const int hash = StringToHash(name);
    if (!EnsureLoaded())
        return false;
    // A trigger reads as a bool: set until used.
    int i = controller_->FindParameter(hash);
    // Has to come before Parameter, which would warn that a trigger is not a Bool and return -1.
    if (i >= 0 && controller_->parameters[i].type == AnimatorParameterType::Trigger)
        return values_[i].b;
    i = Parameter(hash, name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int id) {
    if (!EnsureLoaded())
        return false;
    int i = controller_->FindParameter(id);
    if (i >= 0 && controller_->parameters[i].type == AnimatorParameterType::Trigger)
        return values_[i].b;
    i = Parameter(id, Label(id), AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[i].b;
}
bool Animator::HasParameter(const std::string& name) {
    return EnsureLoaded() && controller_->FindParameter(StringToHash(name)) >= 0;
}

// --- state queries ----------------------------------------------------------------------------------------

int Animator::layerCount() {
    return EnsureLoaded() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(const std::string& layerName) {
    return EnsureLoaded() ? controller_->FindLayer(layerName) : -1;
}

// The state's own speed times its speed parameter, when it has one: 1.5 with the parameter at 2
// plays at 3. A product below zero becomes 0, so a state can be halted this way but does not run
// backwards.
double Animator::StateSpeed(int layer, int state) const {
    const AnimatorStateDef& st = controller_->layers[layer].states[state];
    double s = st.speed;
    if (st.speedParameter >= 0)
        s *= values_[st.speedParameter].f;
    return s > 0 ? s : 0;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0)
        return info;
    const AnimatorStateDef& st = controller_->layers[layer].states[p.state];
    info.valid = true;
    info.name = st.name;
    info.fullPath = st.fullPath;
    info.tag = st.tag;
    info.shortNameHash = st.shortNameHash;
    info.fullPathHash = st.fullPathHash;
    info.tagHash = st.tagHash;
    info.normalizedTime = static_cast<float>(p.time);
    info.speed = st.speed;
    // Seconds one pass takes at the state's own speed: a 2 s clip at speed 4 gives 0.5. The speed
    // parameter and the animator's speed_ are not counted in.
    info.length = st.speed > 0 ? st.clip.length / st.speed : st.clip.length;
    info.loop = st.clip.loop;
    return info;
}

// During a fade this is still the state being left; GetNextAnimatorStateInfo gives the one being
// faded into.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    if (!EnsureLoaded() || layer < 0 || layer >= static_cast<int>(layers_.size()))
        return {};
    return Info(layer, layers_[layer].current);
}

const AnimatorStateDef* Animator::CurrentStateDef(int layer) {
    if (!EnsureLoaded() || layer < 0 || layer >= static_cast<int>(layers_.size()))
        return nullptr;
    const int state = layers_[layer].current.state;
    return state >= 0 ? &controller_->layers[layer].states[state] : nullptr;
}

bool Animator::CurrentStateIs(int layer, std::string_view nameOrPath) {
    const AnimatorStateDef* st = CurrentStateDef(layer);
    return st && (nameOrPath == st->name || nameOrPath == st->fullPath);
}

bool Animator::CurrentStateHasTag(int layer, std::string_view tag) {
    const AnimatorStateDef* st = CurrentStateDef(layer);
    return st && tag == st->tag;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    if (!EnsureLoaded() || layer < 0 || layer >= static_cast<int>(layers_.size()) ||
        !layers_[layer].inTransition)
        return {};
    return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) {
    return EnsureLoaded() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[layer].inTransition;
}

// The same object is added in every layer that has the state, so its hooks may be called for
// several layers. It gets no OnStateEnter for a state that was already entered, and it is lost
// when Build runs again.
bool Animator::AddStateBehaviour(const std::string& stateNameOrPath,
                                 std::shared_ptr<StateMachineBehaviour> behaviour) {
    if (!behaviour || !EnsureLoaded())
        return false;
    bool found = false;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const int s = controller_->FindState(static_cast<int>(l), stateNameOrPath);
        if (s >= 0) {
            layers_[l].behaviours[s].push_back(behaviour);
            found = true;
        }
    }
    return found;
}

// --- playing ----------------------------------------------------------------------------------------------

int Animator::FindStateAnyLayer(const std::string& nameOrPath, int hash, int layer, int& state) {
    state = -1;
    if (!EnsureLoaded())
        return -1;
    auto find = [&](int l) {
        return nameOrPath.empty() ? controller_->FindState(l, hash) : controller_->FindState(l, nameOrPath);
    };
    // A layer of 0 or more is the only one searched; a negative layer means all of them, and the
    // lowest one that has the state wins. An empty name makes find go by the hash.
    if (layer >= 0) {
        if (layer < static_cast<int>(layers_.size()))
            state = find(layer);
        return state >= 0 ? layer : -1;
    }
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l)
        if ((state = find(l)) >= 0)
            return l;
    return -1;
}

void Animator::PlayResolved(int layer, int state, float normalizedTime, const std::string& label) {
    if (layer < 0) {
        Log::Warn("animator on " + (gameObject() ? gameObject()->name() : std::string("?")) + ": no state " +
                  label);
        return;
    }
    Layer& L = layers_[layer];
    // A negative time means none was given: a state already playing without a fade goes on
    // undisturbed, and otherwise it starts at 0. An explicit 0 restarts even the playing state.
    if (normalizedTime < 0 && L.current.state == state && !L.inTransition)
        return;
    SwitchTo(layer, state, normalizedTime < 0 ? 0 : normalizedTime);
}

void Animator::Play(const std::string& stateNameOrPath, int layer, float normalizedTime) {
    int state;
    const int l = FindStateAnyLayer(stateNameOrPath, 0, layer, state);
    PlayResolved(l, state, normalizedTime, stateNameOrPath);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int state;
    const int l = FindStateAnyLayer({}, stateHash, layer, state);
    PlayResolved(l, state, normalizedTime, Label(stateHash));
}

void Animator::CrossFade(const std::string& stateNameOrPath, float duration, int layer,
                         float normalizedOffset) {
    int state;
    const int l = FindStateAnyLayer(stateNameOrPath, 0, layer, state);
    if (l < 0) {
        PlayResolved(l, state, 0, stateNameOrPath);
        return;
    }
    StartTransition(l, state, duration, std::max(0.0f, normalizedOffset));
}

// Returns false only when a hook destroyed the animator, after which the caller must not touch its
// members. True does not mean the state is unchanged; for that the caller has to compare the
// generation.
bool Animator::RunHooks(Hook hook, int layer, const Playing& p) {
    if (p.state < 0)
        return true;
    const auto& list = layers_[layer].behaviours[p.state];
    if (list.empty())
        return true;
    if (hook == Hook::Update &&
        std::none_of(list.begin(), list.end(), [](const auto& b) { return b->UsesStateUpdate(); }))
        return true;
    // The copy keeps the loop valid and the behaviours alive while a hook adds behaviours to this
    // very state.
    const auto snapshot = list;
    const AnimatorStateInfo info = Info(layer, p);
    Ref<Animator> self(this);
    for (const auto& b : snapshot) {
        switch (hook) {
        case Hook::Enter:
            b->OnStateEnter(*this, info, layer);
            break;
        case Hook::Update:
            b->OnStateUpdate(*this, info, layer);
            break;
        case Hook::Exit:
            b->OnStateExit(*this, info, layer);
            break;
        }
        if (!self)
            return false;
    }
    return true;
}

// The new state is in place before any hook runs, so hooks that ask the animator see it. A running
// fade has entered two states, so both get their Exit before the new one's Enter. A layer that was
// never entered sends no Exit.
void Animator::SwitchTo(int layer, int state, double normalizedTime) {
    Layer& L = layers_[layer];
    const Playing old = L.current;
    const Playing oldNext = L.next;
    const bool hadNext = L.inTransition;
    const bool wasEntered = L.entered;
    L.entered = true;
    L.current = Playing{state, normalizedTime, normalizedTime, true};
    L.inTransition = false;
    const uint32_t gen = ++L.generation;
    if (wasEntered) {
        // A hook that switches again raises the generation, and the rest of this older switch is
        // dropped. RunHooks is tested first because L is gone once the animator is destroyed.
        if (!RunHooks(Hook::Exit, layer, old) || L.generation != gen)
            return;
        if (hadNext && (!RunHooks(Hook::Exit, layer, oldNext) || L.generation != gen))
            return;
    }
    RunHooks(Hook::Enter, layer, L.current);
}

void Animator::StartTransition(int layer, int state, float duration, float offset) {
    if (duration <= 0) {
        SwitchTo(layer, state, offset);
        return;
    }
    Layer& L = layers_[layer];
    if (L.inTransition) {
        // A new fade interrupts the running one: what it was fading into becomes the state faded from.
        const uint32_t before = L.generation;
        FinishTransition(layer);
        // FinishTransition adds exactly one to the generation. A bigger step means its Exit hook
        // started something else, which takes precedence over this fade.
        if (L.generation != before + 1)
            return;
    }
    L.entered = true;
    L.next = Playing{state, offset, offset, true};
    L.inTransition = true;
    L.transitionDuration = duration;
    L.transitionElapsed = 0;
    ++L.generation;
    RunHooks(Hook::Enter, layer, L.next);
}

// The target keeps the time it gathered during the fade and gets no Enter, having had it when the
// fade started; only the state left behind gets its Exit.
void Animator::FinishTransition(int layer) {
    Layer& L = layers_[layer];
    const Playing old = L.current;
    L.current = L.next;
    L.inTransition = false;
    ++L.generation;
    RunHooks(Hook::Exit, layer, old);
}

// Moves p on in clip lengths: 0.1 s at speed 2 in a 0.5 s clip adds 0.4. Events crossed on the way
// are sent to the game object. False means a handler destroyed the animator or changed the layer,
// so p may no longer be what it was and the caller has to test its Ref.
bool Animator::Advance(int layer, Playing& p, double seconds, uint32_t generation) {
    const AnimatorStateDef& st = controller_->layers[layer].states[p.state];
    const double delta = seconds * StateSpeed(layer, p.state) / st.clip.length;
    p.previous = p.time;
    if (delta <= 0)
        return true;
    // Cleared only once time really moves, so a state entered at 0 and held there still fires its
    // event at 0 when it starts.
    const bool fresh = p.fresh;
    p.fresh = false;
    const double from = p.time;
    const double to = from + delta;
    p.time = to;
    if (st.clip.events.empty() || !gameObject())
        return true;
    // Each point belongs to one update: (from, to], or [from, to] just after entering the state.
    const double lower = fresh ? from - kEpsilon : from + kEpsilon;
    Ref<Animator> self(this);
    auto fire = [&](const AnimationEvent& e) {
        gameObject()->SendMessage(e.functionName, e.stringParameter);
        return self && layers_[layer].generation == generation;
    };
    const double length = st.clip.length;
    if (!st.clip.loop) {
        for (const auto& e : st.clip.events) {
            const double at = e.time / length;
            if (at > lower && at <= to + kEpsilon && !fire(e))
                return false;
        }
        return true;
    }
    // In pass k an event lies at k plus its share of the clip. Going from 0.9 to 2.1 in a 1 s clip
    // with an event at 0.5 s tries 0.5, 1.5 and 2.5, and only 1.5 fires. After a huge step the
    // earliest passes are skipped.
    const auto last = static_cast<int64_t>(std::floor(to + kEpsilon));
    const int64_t first = std::max(static_cast<int64_t>(std::floor(lower)), last - kMaxEventPasses);
    for (int64_t k = first; k <= last; ++k)
        for (const auto& e : st.clip.events) {
            const double at = static_cast<double>(k) + e.time / length;
            if (at > lower && at <= to + kEpsilon && !fire(e))
                return false;
        }
    return true;
}

bool Animator::ExitTimeReached(int layer, const AnimatorTransition& t) const {
    const Layer& L = layers_[layer];
    const AnimatorStateDef& st = controller_->layers[layer].states[L.current.state];
    const double now = L.current.time;
    const double exit = t.exitTime;
    // Here the exit time is a point in the total time played, and once passed it stays reached;
    // 2.5 on a looping state means halfway through its third pass.
    if (!st.clip.loop || exit >= 1)
        return now + kEpsilon >= exit;
    // A looping state leaves at the exit point of whichever pass crossed it during this update.
    const double k = std::floor(now + kEpsilon - exit);
    // With exit 0.75, going from 1.6 to 1.8 gives k = 1, and 1.75 was crossed. The next step, from
    // 1.8 to 1.9, gives 1.75 again, now behind it, so the transition waits for 2.75. A k below 0
    // means the first exit point is still ahead.
    return k >= 0 && k + exit > L.current.previous + kEpsilon;
}

// All conditions must hold, and an empty list passes, which leaves the exit time alone to decide.
// If and IfNot read the bool slot and so serve triggers too; the other modes compare numbers as
// double, equality being exact.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = controller_->parameters[c.parameter].type == AnimatorParameterType::Int;
        const double x = isInt ? static_cast<double>(v.i) : static_cast<double>(v.f);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = x > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = x < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = x == static_cast<double>(c.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            ok = x != static_cast<double>(c.threshold);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Clears every trigger the taken transition names, whatever the condition's mode. The values are
// shared by all layers, so a layer updated later in the same frame no longer sees the trigger.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
            Put(values_[c.parameter].b, false);
}

bool Animator::EvaluateTransitions(int layer) {
    Layer& L = layers_[layer];
    const AnimatorLayerDef& def = controller_->layers[layer];
    // Asked every frame for every unit: with the same parameters in the same states, transitions that do
    // not wait for an exit time give the same answer as last time.
    const int nextState = L.inTransition ? L.next.state : -1;
    if (L.quiet.valid && L.quiet.version == valuesVersion_ && L.quiet.current == L.current.state &&
        L.quiet.next == nextState)
        return false;
    bool timed = false;
    // Starts t when it may go now.
    auto take = [&](const AnimatorTransition& t) {
        // One look at a transition with an exit time is enough to keep quiet from becoming valid,
        // since its answer can change with time alone.
        timed = timed || t.hasExitTime;
        if ((t.hasExitTime && !ExitTimeReached(layer, t)) || !ConditionsMet(t))
            return false;
        // Done before StartTransition runs the hooks, so a trigger that a hook sets again is kept
        // for a later transition.
        ConsumeTriggers(t);
        StartTransition(layer, t.destination, t.duration, t.offset);
        return true;
    };
    for (const auto& t : def.anyStateTransitions) {
        const int playing = L.inTransition ? L.next.state : L.current.state;
        if (!t.canTransitionToSelf && t.destination == playing)
            continue;
        if (take(t))
            return true;
    }
    // Of the transitions, only those from any state may interrupt a running fade. Within a list
    // the first one that can go wins.
    if (!L.inTransition)
        for (const auto& t : def.states[L.current.state].transitions)
            if (take(t))
                return true;
    L.quiet = {!timed, valuesVersion_, L.current.state, nextState};
    return false;
}

// Takes the layers in order; each one advances its time and events, then its fade, then tests the
// transitions and last runs the Update hooks. A layer whose state is changed by an event or an
// Exit hook is done for this frame. A call from inside a hook returns at once because updating_ is
// set.
void Animator::UpdateAnimator(float deltaTime) {
    if (updating_ || !EnsureLoaded())
        return;
    Ref<Animator> self(this);
    // Clears updating_ on every way out, exceptions included, unless the animator was destroyed
    // and there is nothing left to write to.
    struct Guard {
        Animator* a;
        Ref<Animator> ref;
        ~Guard() {
            if (ref)
                a->updating_ = false;
        }
    } guard{this, self};
    updating_ = true;
    const double seconds = static_cast<double>(std::max(0.0f, deltaTime)) * speed_;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        Layer& L = layers_[i];
        // The default state gets its Enter hook at the first update, not in Build. If that hook
        // switches the state, time starts to run for the new one in the next update.
        if (!L.entered) {
            L.entered = true;
            const uint32_t g = L.generation;
            if (!RunHooks(Hook::Enter, i, L.current))
                return;
            if (L.generation != g)
                continue;
        }
        uint32_t g = L.generation;
        if (!Advance(i, L.current, seconds, g)) {
            if (!self)
                return;
            continue;
        }
        if (L.inTransition) {
            if (!Advance(i, L.next, seconds, g)) {
                if (!self)
                    return;
                continue;
            }
            L.transitionElapsed += static_cast<float>(seconds);
            // A 0.25 s fade with steps of 0.1 s ends in the third update, at 0.3. The seconds are
            // scaled by speed_, so a faster animator also fades faster.
            if (L.transitionElapsed + kEpsilon >= L.transitionDuration) {
                FinishTransition(i);
                if (!self)
                    return;
                if (L.generation != g + 1)
                    continue;
            }
        }
        EvaluateTransitions(i);
        if (!self)
            return;
        // Read again because EvaluateTransitions may just have moved the layer on. A state entered
        // there gets its first Update hook in the same frame, while a change made by the next
        // Update hook leaves out the fade target's.
        g = L.generation;
        if (!RunHooks(Hook::Update, i, L.current))
            return;
        if (L.generation == g && L.inTransition && !RunHooks(Hook::Update, i, L.next))
            return;
    }
}

} // namespace engine

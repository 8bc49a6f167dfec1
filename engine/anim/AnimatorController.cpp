/*
 * Turns the JSON text of an animator controller into a checked AnimatorController and answers
 * lookups of its parameters, states and layers by index. Load fetches the text and keeps good
 * results by resource path; Parse builds one controller through a ControllerParser. The parser
 * works in two passes: it first reads parameters, layers and state machines while queueing the
 * transitions, then resolves the queue once the states have their indices. Parameters must come
 * first, because states and conditions refer to them by index. Parsing errors travel as exceptions
 * up to Load, which reports them and returns null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/ContentFault.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace engine {

using nlohmann::json;

namespace {

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Finds a key and treats an explicit JSON null like a missing key, so "clip": null means no clip.
// The pointer leads into the parsed document and is good only while that document lives.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

// Builds a controller from its JSON form; every error names where in the file it is.
struct ControllerParser {
    // Put in front of each error message; Load relies on this exact prefix when it strips it
    // again.
    std::string source;
    // The controller being filled. The parser only borrows it, so it must outlive the parser.
    AnimatorController& out;

    // A transition whose target can't be looked up yet, since it may name a state that comes later
    // in the file. The spec pointer refers into the JSON root, which Parse keeps alive and
    // unchanged until Run has returned.
    struct PendingTransition {
        int layer;
        int fromState; // -1: Any State
        // Full path of the machine the transition was written in, the first place where a relative
        // target is looked for; for Any State it is the layer name.
        std::string fromMachine;
        std::string to;
        const json* spec;
        std::string where;
    };
    std::vector<PendingTransition> pending;
    std::map<std::string, int> machineDefault; // full machine path -> state index

    // Ends the parse by throwing, so code after a failed check can count on the check having held.
    // The text has the form "source: where: what".
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(source + ": " + where + ": " + what);
    }

    // The fallback covers only a missing or null key. A value of another type is an error even
    // when the key is optional, so a typing slip in the file isn't silently replaced.
    std::string String(const json& o, const char* key, const std::string& where, bool required,
                       std::string fallback = {}) const {
        const json* v = Member(o, key);
        if (!v) {
            if (required)
                Fail(where, std::string("missing \"") + key + "\"");
            return fallback;
        }
        if (!v->is_string())
            Fail(where, std::string("\"") + key + "\" must be a string");
        return v->get<std::string>();
    }
    // Integers pass as well as fractions: 2 and 2.0 both give 2.0f.
    float Number(const json& o, const char* key, const std::string& where, float fallback) const {
        const json* v = Member(o, key);
        if (!v)
            return fallback;
        if (!v->is_number())
            Fail(where, std::string("\"") + key + "\" must be a number");
        return v->get<float>();
    }
    bool Bool(const json& o, const char* key, const std::string& where, bool fallback) const {
        const json* v = Member(o, key);
        if (!v)
            return fallback;
        if (!v->is_boolean())
            Fail(where, std::string("\"") + key + "\" must be true or false");
        return v->get<bool>();
    }
    // Null means the key is absent, which callers treat as an empty list; a present value that
    // isn't a list fails.
    const json* Array(const json& o, const char* key, const std::string& where) const {
        const json* v = Member(o, key);
        if (v && !v->is_array())
            Fail(where, std::string("\"") + key + "\" must be a list");
        return v;
    }

    // Fills the parameter list in file order and the hash index beside it. The position in the
    // list is the parameter's identity from then on: speed parameters and conditions store that
    // index, so the list must not be reordered later.
    void Parameters(const json& root) {
        const json* list = Array(root, "parameters", "controller");
        if (!list)
            return;
        for (const json& p : *list) {
            if (!p.is_object())
                Fail("parameters", "each parameter must be an object");
            AnimatorParameter param;
            param.name = String(p, "name", "parameter", true);
            const std::string where = "parameter " + Quote(param.name);
            const std::string type = String(p, "type", where, true);
            if (type == "Float")
                param.type = AnimatorParameterType::Float;
            else if (type == "Int")
                param.type = AnimatorParameterType::Int;
            else if (type == "Bool")
                param.type = AnimatorParameterType::Bool;
            else if (type == "Trigger")
                param.type = AnimatorParameterType::Trigger;
            else
                Fail(where, "type must be Float, Int, Bool or Trigger, not " + Quote(type));
            param.nameHash = Animator::StringToHash(param.name);
            // The default must suit the declared type. A Float takes 2 or 2.5, an Int takes 2 but
            // refuses 2.0, and a Trigger accepts no default at all, not even false.
            if (const json* d = Member(p, "default")) {
                if (param.type == AnimatorParameterType::Bool && d->is_boolean())
                    param.defaultBool = d->get<bool>();
                else if (param.type == AnimatorParameterType::Int && d->is_number_integer())
                    param.defaultInt = d->get<int>();
                else if (param.type == AnimatorParameterType::Float && d->is_number())
                    param.defaultFloat = d->get<float>();
                else
                    Fail(where, "\"default\" does not fit the type " + type);
            }
            // Compares hashes, not names, because the hash is the lookup key. Two different names
            // with the same hash would therefore be refused here too, instead of one hiding the
            // other.
            if (out.FindParameter(param.nameHash) >= 0)
                Fail(where, "declared twice");
            // The size before the push is the index the new parameter is about to get, so this
            // line has to stay ahead of the push_back.
            out.parameterByHash_[param.nameHash] = static_cast<int>(out.parameters.size());
            out.parameters.push_back(std::move(param));
        }
    }

    // Reads a state's clip. Length defaults to 1 and looping to off; events are checked against
    // the length, so the length has to be read first.
    AnimationClip Clip(const json& c, const std::string& where) const {
        AnimationClip clip;
        if (!c.is_object())
            Fail(where, "\"clip\" must be an object");
        clip.name = String(c, "name", where, false);
        clip.length = Number(c, "length", where, 1);
        if (!(clip.length > 0))
            Fail(where, "clip length must be greater than 0");
        clip.loop = Bool(c, "loop", where, false);
        if (const json* events = Array(c, "events", where)) {
            for (const json& e : *events) {
                if (!e.is_object())
                    Fail(where, "each event must be an object");
                AnimationEvent ev;
                ev.time = Number(e, "time", where, 0);
                ev.functionName = String(e, "function", where + " event", true);
                ev.stringParameter = String(e, "string", where, false);
                // Both ends are allowed: in a clip of length 1, events at 0 and at 1 are accepted
                // and one at 1.1 is refused.
                if (ev.time < 0 || ev.time > clip.length)
                    Fail(where, "event " + Quote(ev.functionName) + " lies outside the clip (0.." +
                                    std::to_string(clip.length) + " s)");
                clip.events.push_back(std::move(ev));
            }
            // Leaves events in ascending time whatever their order in the file. The sort is
            // stable, so events that share a time keep their file order.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        return clip;
    }

    // Checks only that each entry is an object with a target name; conditions, timing and the
    // target itself are checked in Transition. A fromState of -1 marks the entries as Any State
    // transitions.
    void QueueTransitions(const json& owner, const char* key, int layer, int fromState,
                          const std::string& machine, const std::string& where) {
        const json* list = Array(owner, key, where);
        if (!list)
            return;
        for (const json& t : *list) {
            if (!t.is_object())
                Fail(where, "each transition must be an object");
            pending.push_back(
                {layer, fromState, machine, String(t, "to", where + " transition", true), &t, where});
        }
    }

    // Collects the states of one state machine; returns its default state index.
    int Machine(const json& m, int layer, const std::string& path) {
        // This reference survives the recursive calls below, because they add states to the layer
        // but never add a layer; growing out.layers in here would leave it dangling.
        AnimatorLayerDef& L = out.layers[layer];
        // States of all machines in a layer share one flat list. Those from this index on belong
        // to this machine or to machines nested in it.
        const size_t firstState = L.states.size();
        if (const json* states = Array(m, "states", path)) {
            for (const json& s : *states) {
                if (!s.is_object())
                    Fail(path, "each state must be an object");
                AnimatorStateDef st;
                st.name = String(s, "name", path + " state", true);
                // A dot separates the parts of a path, so a name holding one could be mistaken for
                // a nested path.
                if (st.name.empty() || st.name.find('.') != std::string::npos)
                    Fail(path, "state name " + Quote(st.name) + " must be non-empty and without '.'");
                st.fullPath = path + "." + st.name;
                const std::string where = "state " + Quote(st.fullPath);
                // Only the full path must be unique within the layer. "Base.Move.Run" and
                // "Base.Attack.Run" may coexist, though the bare name "Run" is then ambiguous as a
                // transition target.
                for (const auto& other : L.states)
                    if (other.fullPath == st.fullPath)
                        Fail(where, "declared twice");
                st.tag = String(s, "tag", where, false);
                st.shortNameHash = Animator::StringToHash(st.name);
                st.fullPathHash = Animator::StringToHash(st.fullPath);
                st.tagHash = Animator::StringToHash(st.tag);
                st.speed = Number(s, "speed", where, 1);
                if (st.speed < 0)
                    Fail(where, "speed must not be negative");
                if (const json* c = Member(s, "clip"))
                    st.clip = Clip(*c, where);
                // Stored as an index into the parameter list, and only a Float is accepted. The
                // parameter must already be declared, which Run ensures by reading parameters
                // before layers.
                const std::string speedParam = String(s, "speedParameter", where, false);
                if (!speedParam.empty()) {
                    st.speedParameter = out.FindParameter(Animator::StringToHash(speedParam));
                    if (st.speedParameter < 0 ||
                        out.parameters[st.speedParameter].type != AnimatorParameterType::Float)
                        Fail(where, "speed parameter " + Quote(speedParam) + " is not a Float parameter");
                }
                if (const json* b = Array(s, "behaviours", where))
                    for (const json& name : *b) {
                        if (!name.is_string())
                            Fail(where, "behaviours must be type names");
                        st.behaviours.push_back(name.get<std::string>());
                    }
                // Taken before the push, so it is the new state's own index. States are only
                // appended, so the index stays right while the queued transitions wait for it.
                const int index = static_cast<int>(L.states.size());
                L.states.push_back(std::move(st));
                QueueTransitions(s, "transitions", layer, index, path, where);
            }
        }
        std::vector<std::pair<std::string, int>> children;
        if (const json* machines = Array(m, "stateMachines", path)) {
            for (const json& sub : *machines) {
                if (!sub.is_object())
                    Fail(path, "each state machine must be an object");
                const std::string name = String(sub, "name", path + " state machine", true);
                if (name.empty() || name.find('.') != std::string::npos)
                    Fail(path, "state machine name " + Quote(name) + " must be non-empty and without '.'");
                // The recursion appends the child's states behind this machine's own and returns
                // the child's default. A machine "Move" in layer "Base" gets the path "Base.Move".
                children.emplace_back(name, Machine(sub, layer, path + "." + name));
            }
        }
        int def = -1;
        const std::string defaultName = String(m, "defaultState", path, false);
        if (!defaultName.empty()) {
            const std::string full = path + "." + defaultName;
            // The scan reaches nested states too, so in machine "Base" the default "Move.Run"
            // finds "Base.Move.Run".
            for (size_t i = firstState; i < L.states.size(); ++i)
                if (L.states[i].fullPath == full)
                    def = static_cast<int>(i);
            // The default may also name a direct child machine, which stands for that child's own
            // default state. This runs after the state scan, so a child wins over a state of the
            // same name.
            for (const auto& [childName, childDefault] : children)
                if (path + "." + childName == full)
                    def = childDefault;
            if (def < 0)
                Fail(path, "default state " + Quote(defaultName) + " is not in this state machine");
        } else if (L.states.size() > firstState) {
            def = static_cast<int>(firstState);
        } else if (!children.empty()) {
            def = children.front().second;
        }
        if (def < 0)
            Fail(path, "a state machine needs at least one state");
        // Lets a transition aim at a machine by its path and arrive at this state; Resolve reads
        // the map after the layers are done.
        machineDefault[path] = def;
        return def;
    }

    // Turns a target name into a state index, trying the most explicit reading first. For "Run"
    // written in machine "Base.Move" the order is "Run", "Base.Move.Run", "Base.Run", and last any
    // state with the short name "Run". Targets stay inside the transition's own layer.
    int Resolve(const PendingTransition& p) const {
        const AnimatorLayerDef& L = out.layers[p.layer];
        std::vector<std::string> candidates = {p.to, L.name + "." + p.to};
        if (p.fromMachine != L.name)
            candidates.insert(candidates.begin() + 1, p.fromMachine + "." + p.to);
        for (const auto& c : candidates) {
            // For each candidate path a state is preferred to a machine, and an earlier candidate
            // beats a later one of either kind.
            for (size_t i = 0; i < L.states.size(); ++i)
                if (L.states[i].fullPath == c)
                    return static_cast<int>(i);
            if (auto it = machineDefault.find(c); it != machineDefault.end())
                return it->second;
        }
        // No path matched, so the short name is searched through the whole layer. It must be
        // unique there; a second match fails instead of picking one by file order.
        int found = -1;
        for (size_t i = 0; i < L.states.size(); ++i)
            if (L.states[i].name == p.to) {
                if (found >= 0)
                    Fail(p.where,
                         "transition target " + Quote(p.to) + " names more than one state; give its path");
                found = static_cast<int>(i);
            }
        if (found < 0)
            Fail(p.where, "transition target " + Quote(p.to) + " is not a state of the layer");
        return found;
    }

    // Builds the final transition from its queued JSON. It needs the complete state list of the
    // layer for the target and the parameter list for the conditions.
    AnimatorTransition Transition(const PendingTransition& p) const {
        const json& t = *p.spec;
        const std::string where = p.where + " transition to " + Quote(p.to);
        AnimatorTransition tr;
        tr.destination = Resolve(p);
        tr.hasExitTime = Bool(t, "hasExitTime", where, false);
        tr.exitTime = Number(t, "exitTime", where, 1);
        // Negative durations and offsets are raised to 0, so -0.5 becomes an immediate switch,
        // whereas a negative exit time is an error.
        tr.duration = std::max(0.0f, Number(t, "duration", where, 0));
        tr.offset = std::max(0.0f, Number(t, "offset", where, 0));
        tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", where, false);
        if (tr.exitTime < 0)
            Fail(where, "exitTime must not be negative");
        if (const json* conds = Array(t, "conditions", where)) {
            for (const json& c : *conds) {
                if (!c.is_object())
                    Fail(where, "each condition must be an object");
                AnimatorCondition cond;
                const std::string param = String(c, "parameter", where + " condition", true);
                cond.parameter = out.FindParameter(Animator::StringToHash(param));
                if (cond.parameter < 0)
                    Fail(where, "condition on unknown parameter " + Quote(param));
                const std::string mode = String(c, "mode", where + " condition", true);
                const AnimatorParameterType type = out.parameters[cond.parameter].type;
                // Bools and Triggers take only If and IfNot; Ints and Floats take only the
                // comparing modes. The checks below therefore guarantee that a stored mode fits
                // its parameter's type.
                const bool flag =
                    type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                if (mode == "If" || mode == "IfNot") {
                    cond.mode = mode == "If" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
                    if (!flag)
                        Fail(where,
                             mode + " needs a Bool or Trigger parameter, " + Quote(param) + " is not one");
                } else if (mode == "Greater" || mode == "Less" || mode == "Equals" || mode == "NotEqual") {
                    cond.mode = mode == "Greater"  ? AnimatorConditionMode::Greater
                                : mode == "Less"   ? AnimatorConditionMode::Less
                                : mode == "Equals" ? AnimatorConditionMode::Equals
                                                   : AnimatorConditionMode::NotEqual;
                    if (flag)
                        Fail(where,
                             mode + " needs an Int or Float parameter, " + Quote(param) + " is not one");
                    // Checked separately because Number would quietly put 0 for a missing
                    // threshold.
                    if (!Member(c, "threshold"))
                        Fail(where, mode + " needs a \"threshold\"");
                    cond.threshold = Number(c, "threshold", where, 0);
                } else {
                    Fail(where, "unknown condition mode " + Quote(mode) +
                                    " (If, IfNot, Greater, Less, Equals, NotEqual)");
                }
                tr.conditions.push_back(cond);
            }
        }
        // With neither, nothing would hold the transition back.
        if (tr.conditions.empty() && !tr.hasExitTime)
            Fail(where, "a transition needs conditions or an exit time");
        // An exit time alone is not enough here, although it is for a transition that leaves a
        // particular state.
        if (p.fromState < 0 && tr.conditions.empty())
            Fail(where, "an Any State transition needs conditions");
        return tr;
    }

    // Fills the controller in the order its parts depend on each other. An exception may leave it
    // half filled, so the caller must discard it on failure.
    void Run(const json& root) {
        if (!root.is_object())
            Fail("controller", "the file must hold a JSON object");
        out.name = String(root, "name", "controller", false);
        Parameters(root);
        const json* layers = Array(root, "layers", "controller");
        if (!layers || layers->empty())
            Fail("controller", "needs at least one layer");
        for (const json& l : *layers) {
            if (!l.is_object())
                Fail("layers", "each layer must be an object");
            AnimatorLayerDef def;
            def.name = String(l, "name", "layer", true);
            // The layer name is the first part of its states' full paths, hence the same ban on
            // dots as for states and machines.
            if (def.name.empty() || def.name.find('.') != std::string::npos)
                Fail("layer " + Quote(def.name), "a layer name must be non-empty and without '.'");
            if (out.FindLayer(def.name) >= 0)
                Fail("layer " + Quote(def.name), "declared twice");
            const int index = static_cast<int>(out.layers.size());
            // The layer must be in the list before Machine runs, because Machine reaches it
            // through its index.
            out.layers.push_back(std::move(def));
            out.layers[index].defaultState = Machine(l, index, out.layers[index].name);
            QueueTransitions(l, "anyStateTransitions", index, -1, out.layers[index].name,
                             "layer " + Quote(out.layers[index].name) + " Any State");
        }
        // Now that the states have indices, forward references resolve. The queue is walked in
        // order, so each state's transitions, and each layer's Any State transitions, end up in
        // file order.
        for (const auto& p : pending) {
            AnimatorTransition tr = Transition(p);
            AnimatorLayerDef& L = out.layers[p.layer];
            if (p.fromState < 0)
                L.anyStateTransitions.push_back(std::move(tr));
            else
                L.states[p.fromState].transitions.push_back(std::move(tr));
        }
    }
};

// Throws std::runtime_error on bad input, with the source at the start of the message, and never
// returns null. The controller is changeable only while it is being built; callers receive it as
// const.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text,
                                                                    const std::string& source) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        throw std::runtime_error(source + ": not valid JSON: " + e.what());
    }
    auto controller = std::make_shared<AnimatorController>();
    ControllerParser parser{source, *controller, {}, {}};
    try {
        // The parser's own errors are runtime_errors and pass through unchanged; only exceptions
        // from the JSON library are caught here and given the source prefix.
        parser.Run(root);
    } catch (const json::exception& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    return controller;
}

// Returns null instead of throwing when the text can't be loaded or parsed. Callers with the same
// path share one read-only controller.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
    // Holds a reference to each loaded controller until the program ends. Failures are not stored,
    // so a later call with that path tries again.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    if (auto it = cache.find(resourcePath); it != cache.end())
        return it->second;
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        // Whether the path resolves to a file tells an unreadable controller from a missing one.
        ContentFault::Report(resourcePath, Resources::ResolveFile(resourcePath)
                                               ? "the animator controller cannot be read"
                                               : "no such animator controller");
        return nullptr;
    }
    try {
        auto controller = Parse(*text, resourcePath);
        cache[resourcePath] = controller;
        return controller;
    } catch (const std::exception& e) {
        // The report already carries the path, so the prefix is cut: "Animators/Sample: layers:
        // ..." becomes "layers: ...". The extra 2 covers the colon and the space.
        std::string detail = e.what();
        if (detail.starts_with(resourcePath + ": "))
            detail.erase(0, resourcePath.size() + 2);
        ContentFault::Report(resourcePath, "the animator controller is unusable: " + detail);
        return nullptr;
    }
}

// Gives the index into the parameter list, or -1 for an unknown hash.
int AnimatorController::FindParameter(int nameHash) const {
    auto it = parameterByHash_.find(nameHash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

// Paths, with or without the layer name, are tried on all states before short names: in layer
// "Base", "Move.Run" finds "Base.Move.Run". When several states share a short name the first in
// the list wins, unlike in Resolve, where that is an error. A bad layer index gives -1.
int AnimatorController::FindState(int layer, const std::string& nameOrPath) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()))
        return -1;
    const AnimatorLayerDef& L = layers[layer];
    const std::string inLayer = L.name + "." + nameOrPath;
    for (size_t i = 0; i < L.states.size(); ++i)
        if (L.states[i].fullPath == nameOrPath || L.states[i].fullPath == inLayer)
            return static_cast<int>(i);
    for (size_t i = 0; i < L.states.size(); ++i)
        if (L.states[i].name == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

// Matches the full path's hash first, then the short name's. A path without its layer has no
// stored hash, so "Move.Run" can be found by name but its hash does not stand for "Base.Move.Run".
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()))
        return -1;
    const AnimatorLayerDef& L = layers[layer];
    for (size_t i = 0; i < L.states.size(); ++i)
        if (L.states[i].fullPathHash == hash)
            return static_cast<int>(i);
    for (size_t i = 0; i < L.states.size(); ++i)
        if (L.states[i].shortNameHash == hash)
            return static_cast<int>(i);
    return -1;
}

// Exact match on the name, -1 if none. Run also uses it to refuse a second layer of the same name
// before adding it.
int AnimatorController::FindLayer(const std::string& layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName)
            return static_cast<int>(i);
    return -1;
}

} // namespace engine

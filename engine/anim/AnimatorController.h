#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1; // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    float duration = 0;               // seconds of cross-fade
    float offset = 0;                 // normalised time the destination starts at
    bool canTransitionToSelf = false; // Any State transitions only
};

// A named point of a clip that calls `functionName(stringParameter)` on the animator's object.
struct AnimationEvent {
    float time = 0; // seconds into the clip
    std::string functionName;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds
    bool loop = false;
    std::vector<AnimationEvent> events; // in time order
};

struct AnimatorStateDef {
    std::string name;     // "EntryState"
    std::string fullPath; // "Base Layer.Rigid.EntryState"
    std::string tag;
    int shortNameHash = 0, fullPathHash = 0, tagHash = 0;
    AnimationClip clip;
    float speed = 1;
    int speedParameter = -1; // float parameter multiplying the speed, or -1
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> behaviours; // registered state behaviour types
};

struct AnimatorLayerDef {
    std::string name;
    std::vector<AnimatorStateDef> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> anyStateTransitions;
};

// A state machine description shared by every animator that runs it: parameters, then layers of states
// (sub-state machines appear as path segments) with clips and transitions. Authored as JSON under content/
// (docs/animator.md).
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    // Parses controller JSON; throws std::runtime_error naming the source and what is wrong.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& json,
                                                           const std::string& source);
    // The controller at a resource path ("Animators/Sample"), parsed once and shared. Null (with a logged
    // error) when it is missing or broken.
    static std::shared_ptr<const AnimatorController> Load(const std::string& resourcePath);

    // -1 when there is none.
    int FindParameter(int nameHash) const;
    // A state of a layer by full path, by path inside the layer, or by short name (first match). -1 when
    // there is none.
    int FindState(int layer, const std::string& nameOrPath) const;
    int FindState(int layer, int hash) const;
    int FindLayer(const std::string& layerName) const;

private:
    std::unordered_map<int, int> parameterByHash_;
    friend struct ControllerParser;
};

} // namespace engine

#pragma once
#include <string>

namespace engine {

// What a layer of an animator is playing.
struct AnimatorStateInfo {
    std::string name;     // short name, "EntryState"
    std::string fullPath; // "Base Layer.Rigid.EntryState"
    std::string tag;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    // Passes played: the whole part counts finished loops, the fraction is the place in the clip. It keeps
    // growing past 1 for clips that do not loop.
    float normalizedTime = 0;
    // Seconds of one pass at the state's own speed.
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool valid = false; // false when the layer plays nothing

    // True for the short name or the full path.
    bool IsName(const std::string& nameOrPath) const {
        return valid && (nameOrPath == name || nameOrPath == fullPath);
    }
    bool IsTag(const std::string& t) const { return valid && t == tag; }
};

} // namespace engine

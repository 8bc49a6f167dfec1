#pragma once
#include <string>

#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// Put on a screen's root object: while the screen is shown its track plays, cross-fading from the track of
// the screen before (the camp's "HomeBackground", the battle's "GameBackground").
class SceneMusic : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<SceneMusic>& t);

    // The music entry of the cue table.
    std::string musicName;

    void OnEnable() override;
};

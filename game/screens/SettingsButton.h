#pragma once
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// Put on a button (the camp's settings button, the pause window's): pressing it opens the settings.
class SettingsButton : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<SettingsButton>& t);
    void Awake() override;
};

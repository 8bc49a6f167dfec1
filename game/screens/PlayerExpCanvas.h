#pragma once
#include "engine/core/Object.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Slider;
class Text;
} // namespace engine

// The player's level and the experience bar toward the next one, kept in step with the experience manager.
class PlayerExpCanvas : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<PlayerExpCanvas>& t);

    // Set in the template; the bar is usually an easing slider, so a rise slides in.
    engine::Ref<engine::Slider> expSlider;
    engine::Ref<engine::Text> levelText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // isInit: the bar is put at the progress at once, as it is when a level was gained.
    void UpdateUI(bool isInit);
    // The share of the next level reached, 0..1; 0 when the next level needs nothing or cannot be reached.
    static float Progress();

private:
    void OnExpChange();
};

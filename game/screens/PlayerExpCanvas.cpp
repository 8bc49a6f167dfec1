#include "game/screens/PlayerExpCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerExpManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<PlayerExpCanvas>("PlayerExpCanvas"), true);
} // namespace

void PlayerExpCanvas::Reflect(engine::TypeBuilder<PlayerExpCanvas>& t) {
    (void)kRegistered;
    t.Field("expSlider", &PlayerExpCanvas::expSlider).Field("levelText", &PlayerExpCanvas::levelText);
}

void PlayerExpCanvas::Awake() {
    UpdateUI(true);
}

void PlayerExpCanvas::OnEnable() {
    PlayerExpManager::Instance().EvtExpChange.Subscribe(this, &PlayerExpCanvas::OnExpChange);
}

void PlayerExpCanvas::OnDisable() {
    PlayerExpManager::Instance().EvtExpChange.Unsubscribe(this, &PlayerExpCanvas::OnExpChange);
}

void PlayerExpCanvas::OnExpChange() {
    UpdateUI(false);
}

float PlayerExpCanvas::Progress() {
    const PlayerExpManager& manager = PlayerExpManager::Instance();
    const float need = manager.levelUpExp;
    // No next level (the table ends) counts as nothing to fill, like a need of 0.
    if (!(need > 0) || !std::isfinite(need))
        return 0;
    return std::clamp(manager.GetExp() / need, 0.0f, 1.0f);
}

void PlayerExpCanvas::UpdateUI(bool isInit) {
    if (engine::Text* text = levelText.get())
        text->SetText(std::to_string(PlayerExpManager::Instance().GetPlayerLevel()));
    engine::Slider* slider = expSlider.get();
    if (!slider)
        return;
    const float progress = Progress();
    // A lower progress means a level was gained: the bar starts again from there rather than draining.
    if (isInit || progress < slider->value())
        slider->SetValueWithoutNotify(progress);
    else
        slider->SetValue(progress);
}

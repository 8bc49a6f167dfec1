#include "desktop/SpeedKeys.h"

#include "engine/core/Time.h"
#include "game/battle/BattleManager.h"
#include "game/util/GameConstant.h"

namespace desktop {

void SpeedKeys::TogglePause() {
    if (engine::Time::timeScale() > 0) {
        pausedScale_ = engine::Time::timeScale();
        BattleManager::SetGameSpeed(0);
    } else {
        BattleManager::SetGameSpeed(pausedScale_ > 0 ? pausedScale_ : 1);
    }
}

void SpeedKeys::ToggleDoubleSpeed() {
    float now = engine::Time::timeScale();
    if (now <= 0)
        return; // paused: the speed is chosen again when play resumes
    BattleManager::SetGameSpeed(now > 1 ? 1 : GameConstant::TIME_DOUBLE);
}

} // namespace desktop

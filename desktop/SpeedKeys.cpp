#include "desktop/SpeedKeys.h"

#include "engine/core/Time.h"
#include "game/battle/BattleManager.h"
#include "game/screens/BattleCanvas.h"
#include "game/screens/GamePauseDialog.h"
#include "game/ui/Dialog.h"
#include "game/util/GameConstant.h"

namespace desktop {

void SpeedKeys::TogglePause() {
    // With a battle HUD up the keys press its buttons: the pause window, the double-speed switch.
    if (BattleCanvas::hasIns()) {
        if (auto* pause = dynamic_cast<GamePauseDialog*>(Dialog::GetShowingDialog("GamePauseDialog")))
            pause->Resume();
        else
            BattleCanvas::Instance()->OnPauseClick();
        return;
    }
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
    if (BattleCanvas::hasIns()) {
        BattleCanvas::Instance()->OnDoubleSpeedClick();
        return;
    }
    BattleManager::SetGameSpeed(now > 1 ? 1 : GameConstant::TIME_DOUBLE);
}

} // namespace desktop

#include "desktop/BackKey.h"

#include "engine/core/World.h"
#include "game/battle/MoveSkill.h"
#include "game/camp/SelfCampCanvas.h"
#include "game/screens/BattleCanvas.h"
#include "game/screens/ConfirmDialog.h"
#include "game/ui/Dialog.h"

namespace desktop {

bool RunBackAction() {
    if (Dialog::TryCloseDialog())
        return true;
    if (MoveSkill* chooser = MoveSkill::Current())
        return chooser->Cancel();
    // In a battle the back action pauses it, as the HUD's pause button does.
    if (BattleCanvas::hasIns()) {
        BattleCanvas::Instance()->OnPauseClick();
        return true;
    }
    // In the camp it asks first: leaving by accident is easy on a phone's back button.
    if (SelfCampCanvas::Ins_Self()) {
        ConfirmDialog::ShowDialog("Quit", "Quit the game?", [] {
            if (engine::World* world = engine::World::Current())
                world->Quit();
        });
        return true;
    }
    return false;
}

} // namespace desktop

#include "desktop/BackKey.h"

#include "game/battle/MoveSkill.h"
#include "game/ui/Dialog.h"

namespace desktop {

bool RunBackAction() {
    if (Dialog::TryCloseDialog())
        return true;
    if (MoveSkill* chooser = MoveSkill::Current())
        return chooser->Cancel();
    return false;
}

} // namespace desktop

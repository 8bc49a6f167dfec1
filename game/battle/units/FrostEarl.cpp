#include "game/battle/units/FrostEarl.h"

void FrostEarl::FindLogic() {
    SetEnemy(nullptr);
}

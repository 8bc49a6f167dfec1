#include "game/battle/units/ThunderKing.h"

void ThunderKing::FindLogic() {
    SetEnemy(nullptr);
}

#include "game/battle/units/Machinist.h"

void Machinist::FindLogic() {
    SetEnemy(nullptr);
}

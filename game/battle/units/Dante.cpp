#include "game/battle/units/Dante.h"

void Dante::FindLogic() {
    SetEnemy(nullptr);
}

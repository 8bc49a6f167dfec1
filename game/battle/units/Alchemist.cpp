#include "game/battle/units/Alchemist.h"

void Alchemist::FindLogic() {
    SetEnemy(nullptr);
}

#include "game/battle/units/ElementalEnvoy.h"

void ElementalEnvoy::FindLogic() {
    SetEnemy(nullptr);
}

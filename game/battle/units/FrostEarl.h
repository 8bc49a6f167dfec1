#pragma once
#include "game/battle/AnimHeroBase.h"

// Frost Earl: a support hero who strikes nothing; his guard on the wall is passive.
class FrostEarl : public AnimHeroBase {
public:
    // Chooses no target, so the hero never enters Attacking by itself.
    void FindLogic() override;
};

#pragma once
#include "engine/core/Routine.h"
#include "game/battle/AnimHeroBase.h"

// Burrower: digs in when it sets off, travels underground and surfaces right at its target.
class BurrowSoldier : public AnimHeroBase {
public:
    // Extra animations: digging in, coming out.
    static constexpr int DIG_IN = 0;
    static constexpr int COME_OUT = 1;
    static constexpr float SURFACE_DEPTH = 1.0f;
    static constexpr float SURFACE_TIME = 0.6f;

    void FindLogic() override;
    void OnFindTargetEnd(ERoleState next) override;
    void OtherAnimEnd(int i) override;

private:
    engine::RoutineHandle rise_;
    // The body's resting height, taken the first time it surfaces.
    float restY_ = 0;
    bool restKnown_ = false;
};

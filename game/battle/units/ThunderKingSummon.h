#pragma once
#include "game/battle/AnimHeroBase.h"

// Storm guard of the Thunder King: cannot be hurt, fights the nearest enemy it can reach except flying
// imps, and fades after its life time; its bar shows the life left.
class ThunderKingSummon : public AnimHeroBase {
public:
    float lifeTime = 12;

    template <typename Builder> static void Reflect(Builder& t) {
        AnimHeroBase::Reflect(t);
        t.Field("lifeTime", &ThunderKingSummon::lifeTime);
    }

    void Start() override;
    void Update() override;
    int Injured(Damage damage) override;
    void FindLogic() override;
};

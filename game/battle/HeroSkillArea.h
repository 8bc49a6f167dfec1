#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/battle/Damage.h"

class AnimHeroBase;
class SoldierBase;

// What the heroes who strike a spot share: choosing the spot and the area hit that lands there.
class HeroSkillArea {
public:
    using HitAction = std::function<void(const std::vector<SoldierBase*>&)>;

    // Finds the spot for hero's skill and runs cast with it: in automatic battle at the hero's target,
    // otherwise through the point chooser (a cancelled choice never calls cast). A scene without a chooser
    // aims at the target. False when no cast will follow (no target to aim at, no chooser).
    static bool ChoosePoint(AnimHeroBase& hero, std::function<void(engine::Vector3)> cast);

    // Shows the area effect name at pos; startTime seconds later every enemy within range of it takes
    // damage once, and onHit hears who was reached. Without the effect's template the hit still lands on
    // time, timed on hero.
    static void ShowAreaEffect(SoldierBase& hero, const std::string& name, engine::Vector3 pos, float range,
                               const Damage& damage, float startTime, HitAction onHit);
};

#include "game/battle/units/BurrowSoldier.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/battle/SoldierAnimBase.h"

using engine::Vector3;

namespace {
// Moves t's local height from fromY to toY over duration.
engine::Routine Rise(engine::Ref<engine::Transform> t, float fromY, float toY, float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        if (!t)
            co_return;
        elapsed += engine::Time::deltaTime();
        Vector3 p = t->localPosition();
        p.y = fromY + (toY - fromY) * std::min(1.0f, elapsed / duration);
        t->SetLocalPosition(p);
    }
}
} // namespace

void BurrowSoldier::FindLogic() {
    SetEnemy(FindTargetByDis(GetAllEnemy()));
    if (!Enemy())
        AnimHeroBase::FindLogic();
}

void BurrowSoldier::OnFindTargetEnd(ERoleState next) {
    if (next == ERoleState::Attacking)
        return;
    if (SoldierAnimBase* a = Anim())
        a->OtherAnim(DIG_IN);
}

void BurrowSoldier::OtherAnimEnd(int i) {
    if (i != DIG_IN)
        return;
    if (SoldierAnimBase* a = Anim())
        a->OtherAnim(COME_OUT);
    SoldierBase* target = Enemy();
    // A burrower that has died or whose battle is over stays where it dug in.
    if (!target || !CanBeHit())
        return;
    const Vector3 aim = target->AttackPos(this);
    const Vector3 here = transform()->position();
    transform()->SetPosition(Vector3(aim.x, here.y, aim.z));
    // The walking root keeps to the ground; the visible body comes up out of it.
    engine::Transform* part = TurnPart();
    if (!restKnown_) {
        restY_ = part->localPosition().y;
        restKnown_ = true;
    }
    const float toY = restY_;
    const float fromY = toY - SURFACE_DEPTH;
    Vector3 start = part->localPosition();
    start.y = fromY;
    part->SetLocalPosition(start);
    if (rise_)
        StopCoroutine(rise_);
    rise_ = StartCoroutine(Rise(engine::Ref<engine::Transform>(part), fromY, toY, SURFACE_TIME));
    Towards(false);
}

/*
 * Listens to the adapter's frame events from Awake until OnDestroy and sorts each text by its
 * prefix into hits, skill frames, extra-animation ends or custom frames. With an adapter of
 * another kind nothing is subscribed and animAnim is not set here.
 */
#include "game/battle/AnimHeroBase.h"

#include <cctype>
#include <cstdlib>

#include "game/battle/AnimHeroAnim.h"

namespace {
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The integer after prefix; 0 when there is none.
int NumberAfter(const std::string& s, size_t prefixLength) {
    return std::atoi(s.c_str() + prefixLength);
}
} // namespace

void AnimHeroBase::Awake() {
    SoldierBase::Awake();
    if (auto* a = dynamic_cast<AnimHeroAnim*>(Anim())) {
        animAnim = a;
        frameToken_ = a->FrameEvent.Subscribe([this](const std::string& e) { FrameEvent(e); });
    }
}

void AnimHeroBase::OnDestroy() {
    if (AnimHeroAnim* a = animAnim.get())
        a->FrameEvent.Unsubscribe(frameToken_);
}

void AnimHeroBase::FrameEvent(const std::string& e) {
    if (e.empty())
        return;
    if (StartsWith(e, "cus")) {
        size_t n = 0;
        // Strips every leading c, u or s, not just the prefix: "cus3" passes "3", but "custom1"
        // passes "tom1".
        while (n < e.size() && (e[n] == 'c' || e[n] == 'u' || e[n] == 's'))
            ++n;
        CustomFrameCallback(e.substr(n));
    } else if (StartsWith(e, "other")) {
        OtherAnimEnd(NumberAfter(e, 5));
    } else if (e == "Attack") {
        Attack(Damage{});
    } else if (StartsWith(e, "Skill")) {
        SkillAttack(NumberAfter(e, 5));
    }
}

void AnimHeroBase::StaticSelf(bool s) {
    // Freezes add up: from speed 1, two calls give -1, the first release gives 0 and only the
    // second gives 1 again.
    if (SoldierAnimBase* a = Anim())
        a->SetAnimatorSpeed(a->AnimatorSpeed() + (s ? -1.0f : 1.0f));
}

engine::Vector3 AnimHeroBase::GetAutoSkillPos() {
    SoldierBase* e = Enemy();
    if (!e)
        return engine::Vector3::zero();
    const engine::Vector3 p = e->transform()->position();
    return engine::Vector3(0, p.y, p.z);
}

#include "game/ui/BloodStrand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/app/Timer.h"

namespace {
// Eases the drawn value from one value to another over a fixed time, then runs done.
engine::Routine TweenValue(float from, float to, float duration, std::function<void(float)> draw,
                           std::function<void()> done) {
    float t = 0;
    while (t < duration) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        const float k = std::min(1.0f, t / duration);
        const float eased = 1 - (1 - k) * (1 - k); // out-quad
        draw(from + (to - from) * eased);
    }
    if (done)
        done();
}
} // namespace

void BloodStrand::Awake() {
    originLocalPos = transform()->localPosition();
}

void BloodStrand::Init(float hp, bool enemySide, bool cd) {
    isCD = cd;
    isEnemy = enemySide;
    if (isCD) {
        layout_.bgSprite = "cd_bg";
        layout_.fillSprite = "cd_blue";
    } else {
        layout_.bgSprite.clear();
        layout_.fillSprite = isEnemy ? "blood_enemy" : "blood_self";
    }
    totalHp = hp;
    currentHp = hp;
    if (valueTween_)
        StopCoroutine(valueTween_);
    valueTween_ = {};
    Draw(currentHp);
    gameObject()->SetActive(true);
}

void BloodStrand::ReduceHp(float reduce) {
    if (totalHp <= 0)
        return;
    const float from = drawnValue_;
    currentHp = std::clamp(currentHp - reduce, 0.0f, totalHp);
    if (valueTween_)
        StopCoroutine(valueTween_);
    engine::Ref<BloodStrand> self(this);
    valueTween_ = StartCoroutine(TweenValue(
        from, currentHp, kTweenTime,
        [self](float v) {
            if (BloodStrand* b = self.get())
                b->Draw(v);
        },
        [self] {
            BloodStrand* b = self.get();
            if (!b)
                return;
            b->valueTween_ = {};
            if (b->isCD)
                b->layout_.fillSprite = b->IsFull() ? "cd_blue" : "cd_green";
        }));
    if (!isCD && currentHp <= 0)
        HideBloodProgress(0);
}

void BloodStrand::Draw(float value) {
    drawnValue_ = value;
    if (totalHp <= 0)
        return;
    const float r = std::clamp(value / totalHp, 0.0f, 1.0f);
    if (isCD) {
        layout_.maskScaleX = r * cdOriginWidth;
        layout_.maskLocalX = (1 - r) * kCdMaskShift;
        layout_.fillWidth = originWidth;
        layout_.fillLocalX = 0;
    } else {
        const float fillScaleX = 1;
        layout_.fillWidth = r * originWidth;
        layout_.fillLocalX = r >= 1 ? 0 : -(1 - r) * originWidth / 2 * fillScaleX;
    }
}

void BloodStrand::CancelPendingHide() {
    if (pendingHide_)
        StopCoroutine(pendingHide_);
    pendingHide_ = {};
}

void BloodStrand::FadeTo(float alpha, float /*duration*/) {
    layout_.alpha = alpha;
}

void BloodStrand::ShowBloodProgress() {
    CancelPendingHide();
    FadeTo(1, kShowTime);
}

void BloodStrand::HideBloodProgress(float delayTime) {
    CancelPendingHide();
    if (delayTime <= 0) {
        FadeTo(0, kHideTime);
        return;
    }
    engine::Ref<BloodStrand> self(this);
    pendingHide_ = Timer::Schedule(
        delayTime,
        [self] {
            if (BloodStrand* b = self.get()) {
                b->pendingHide_ = {};
                b->FadeTo(0, kHideTime);
            }
        },
        this);
}

void BloodStrand::Show(float duration) {
    FadeTo(1, duration);
}

void BloodStrand::Hide(float duration) {
    FadeTo(0, duration);
}

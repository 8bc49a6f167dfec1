/*
 * Draws and animates a bar that faces the camera. Init sets the total and draws a full bar, and it
 * has to run before ReduceHp, which does nothing while the total is zero. ReduceHp changes
 * currentHp at once, while ValueTween lets drawnValue_ catch up through Draw, which works out
 * layout_ and applies it to the sprites. Opacity runs separately through FadeTo, and LateUpdate
 * keeps the bar turned and pulled towards the camera.
 */
#include "game/ui/BloodStrand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/app/Timer.h"

namespace {
// Starts fast and settles slowly: k = 0.5 already gives 0.75.
float OutQuad(float k) {
    return 1 - (1 - k) * (1 - k);
}
} // namespace

void BloodStrand::Awake() {
    // Taken before Start first pulls the bar, so it is the unpulled position that each later pull
    // begins from.
    originLocalPos = transform()->localPosition();
}

void BloodStrand::Start() {
    // Forced because originCamRotate starts at a default value; a camera with that same rotation
    // would otherwise get no first pull.
    FollowCamera(true);
}

void BloodStrand::LateUpdate() {
    FollowCamera(false);
}

void BloodStrand::FollowCamera(bool force) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return;
    const engine::Quaternion rot = cam->transform()->rotation();
    engine::Transform* t = transform();
    const engine::Transform* parent = t->parent();
    const uint64_t parentStamp = parent ? parent->worldStamp() : 0;
    // Facing the camera again changes nothing while neither the camera nor the unit has turned or moved.
    if (force || !faced_ || rot != facedCamera_ || parentStamp != facedParentStamp_ ||
        t->localRotation() != facedLocal_) {
        t->SetRotation(rot);
        faced_ = true;
        facedCamera_ = rot;
        facedParentStamp_ = parentStamp;
        // Read back after the turn, so a local rotation changed from elsewhere no longer matches
        // and the bar is turned again.
        facedLocal_ = t->localRotation();
    }
    if (!move || (!force && rot == originCamRotate))
        return;
    originCamRotate = rot;
    // Back to the rest position first, or each camera turn would add another 10 units to the last
    // pull.
    transform()->SetLocalPosition(originLocalPos);
    transform()->SetPosition(transform()->position() - cam->transform()->forward() * kPullTowardsCamera);
}

void BloodStrand::Init(float hp, bool enemySide, bool cd) {
    isCD = cd;
    isEnemy = enemySide;
    if (isCD) {
        layout_.bgSprite = "cd_bg";
        layout_.fillSprite = "cd_blue";
    } else {
        // Draw skips an empty name, so a health bar keeps whatever background sprite the renderer
        // already has.
        layout_.bgSprite.clear();
        layout_.fillSprite = isEnemy ? "blood_enemy" : "blood_self";
    }
    totalHp = hp;
    currentHp = hp;
    // A tween left running would ease on from its old segment and draw over the full bar.
    if (valueTween_)
        StopCoroutine(valueTween_);
    valueTween_ = {};
    Draw(currentHp);
    gameObject()->SetActive(true);
}

void BloodStrand::ReduceHp(float reduce) {
    if (totalHp <= 0)
        return;
    // With a total of 100 and 30 left, reducing by 50 gives 0 and reducing by -90 gives 100.
    currentHp = std::clamp(currentHp - reduce, 0.0f, totalHp);
    if (valueTween_) {
        // A change while the bar is easing keeps the running tween's clock and only moves its goal: a
        // cooldown bar refilled every frame would otherwise restart the tween for ever and never reach its
        // colour step.
        segmentFrom_ = drawnValue_;
        segmentStart_ = tweenElapsed_;
    } else if (currentHp == drawnValue_) {
        // Nothing to ease (a full cooldown bar topped up every frame).
        SetCdColour();
    } else {
        segmentFrom_ = drawnValue_;
        segmentStart_ = 0;
        tweenElapsed_ = 0;
        valueTween_ = StartCoroutine(ValueTween());
    }
    // The fade starts together with the drain; at 0.5 s it outlasts the 0.3 s tween, so the bar is
    // seen emptying.
    if (!isCD && currentHp <= 0)
        HideBloodProgress(0);
}

engine::Routine BloodStrand::ValueTween() {
    while (tweenElapsed_ < kTweenTime) {
        co_await engine::NextFrame{};
        tweenElapsed_ += engine::Time::deltaTime();
        // A goal moved at 0.1 s leaves a span of 0.2 s; at 0.2 s k is 0.5 and the bar has covered
        // 0.75 of the way from segmentFrom_. The span check avoids a division by zero.
        const float span = kTweenTime - segmentStart_;
        const float k = span > 0 ? std::min(1.0f, (tweenElapsed_ - segmentStart_) / span) : 1.0f;
        Draw(segmentFrom_ + (currentHp - segmentFrom_) * OutQuad(k));
    }
    // An empty handle tells the next ReduceHp to start a new tween instead of retargeting this
    // one.
    valueTween_ = {};
    SetCdColour();
}

void BloodStrand::SetCdColour() {
    if (!isCD)
        return;
    const char* sprite = IsFull() ? "cd_blue" : "cd_green";
    if (layout_.fillSprite == sprite)
        return;
    layout_.fillSprite = sprite;
    // Same value again, only to put the new sprite on the renderer.
    Draw(drawnValue_);
}

void BloodStrand::Draw(float value) {
    // Remembered even when the total is zero; the return below then avoids dividing by it.
    drawnValue_ = value;
    if (totalHp <= 0)
        return;
    const float r = std::clamp(value / totalHp, 0.0f, 1.0f);
    engine::SpriteRenderer* fill = bloodStrand.get();
    if (isCD) {
        // A cooldown fill keeps its full width and the mask does the uncovering: with the default
        // sizes, half full gives a mask scale of about 5.06 and a shift of -0.456.
        layout_.maskScaleX = r * cdOriginWidth;
        layout_.maskLocalX = (1 - r) * kCdMaskShift;
        layout_.fillWidth = originWidth;
        layout_.fillLocalX = 0;
    } else {
        const float fillScaleX = fill ? fill->transform()->localScale().x : 1.0f;
        layout_.fillWidth = r * originWidth;
        // Moving left by half of the lost width holds the left edge of a centred sprite in place:
        // at half of 2.9 the width is 1.45 and the shift -0.725, times the fill's own scale
        // because the position is in parent units.
        layout_.fillLocalX = r >= 1 ? 0 : -(1 - r) * originWidth / 2 * fillScaleX;
    }
    if (fill) {
        fill->SetSprite(layout_.fillSprite);
        fill->SetSize({layout_.fillWidth, originHeight});
        engine::Vector3 p = fill->transform()->localPosition();
        fill->transform()->SetLocalPosition({layout_.fillLocalX, p.y, p.z});
    }
    if (engine::SpriteRenderer* mask = cdMask.get(); mask && isCD) {
        engine::Transform* t = mask->transform();
        const engine::Vector3 s = t->localScale();
        t->SetLocalScale({layout_.maskScaleX, s.y, s.z});
        const engine::Vector3 p = t->localPosition();
        t->SetLocalPosition({layout_.maskLocalX, p.y, p.z});
    }
    if (engine::SpriteRenderer* bg = bgRenderer.get()) {
        if (!layout_.bgSprite.empty())
            bg->SetSprite(layout_.bgSprite);
        bg->SetSize({originWidth * kBackgroundScale, originHeight * kBackgroundScale});
        bg->transform()->SetLocalPosition(engine::Vector3::zero());
        if (fill)
            fill->SetSortingOrder(bg->sortingOrder() + 1);
    }
}

void BloodStrand::CancelPendingHide() {
    if (pendingHide_)
        StopCoroutine(pendingHide_);
    pendingHide_ = {};
}

void BloodStrand::FadeTo(float alpha, float duration) {
    // This is the goal, not the current opacity, which the tweens below reach over duration.
    layout_.alpha = alpha;
    for (engine::SpriteRenderer* s : {bgRenderer.get(), bloodStrand.get()}) {
        if (!s)
            continue;
        // An inactive sprite has to be switched on before it can fade in; fading to 0 leaves the
        // object active.
        if (alpha > 0)
            s->gameObject()->SetActive(true);
        engine::Ref<engine::SpriteRenderer> ref(s);
        engine::Tween::To([ref] { return ref ? ref->color().a : 0.0f; },
                          [ref](float a) {
                              if (engine::SpriteRenderer* r = ref.get()) {
                                  engine::Color c = r->color();
                                  c.a = a;
                                  r->SetColor(c);
                              }
                          },
                          alpha, std::max(0.0f, duration), s);
    }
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
                // Cleared as the hide fires, so HidePending turns false and a later cancel has no
                // finished routine to stop.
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

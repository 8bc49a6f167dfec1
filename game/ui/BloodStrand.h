#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class SpriteRenderer;
}

// The bar over a unit or building: a health bar, or for a placed hero the skill cooldown bar (it counts up
// to full, which means ready). Two sprites: a background and a fill, plus the mask that uncovers a cooldown
// fill.
class BloodStrand : public engine::Behaviour {
public:
    static constexpr float kPullTowardsCamera = 10;
    static constexpr float kTweenTime = 0.3f;
    static constexpr float kShowTime = 0.3f;
    static constexpr float kHideTime = 0.5f;
    static constexpr float kCdMaskShift = -0.9125f;
    static constexpr float kBackgroundScale = 1.03f;

    // Keep the bar pulled towards the camera.
    bool move = true;
    engine::Ref<engine::SpriteRenderer> bgRenderer;
    engine::Ref<engine::SpriteRenderer> bloodStrand;
    engine::Ref<engine::SpriteRenderer> cdMask;
    float cdOriginWidth = 10.12095f;
    float originWidth = 2.9f;
    float originHeight = 0.4f;
    engine::Vector3 originLocalPos{};
    engine::Quaternion originCamRotate{};
    float totalHp = 0;
    float currentHp = 0;
    bool isCD = false;
    bool isEnemy = false;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("move", &BloodStrand::move)
            .Field("bgRenderer", &BloodStrand::bgRenderer)
            .Field("bloodStrand", &BloodStrand::bloodStrand)
            .Field("cdMask", &BloodStrand::cdMask)
            .Field("cdOriginWidth", &BloodStrand::cdOriginWidth)
            .Field("originWidth", &BloodStrand::originWidth)
            .Field("originHeight", &BloodStrand::originHeight);
    }

    // The layout last drawn, as the sprites are set from it.
    struct Layout {
        float fillWidth = 0;
        float fillLocalX = 0;
        float maskScaleX = 0;
        float maskLocalX = 0;
        std::string fillSprite;
        std::string bgSprite;
        // Target opacity of both sprites (1 shown, 0 hidden).
        float alpha = 1;
    };
    const Layout& DrawnLayout() const { return layout_; }

    void Awake() override;
    // Faces the main camera and keeps the bar pulled towards it.
    void Start() override;
    void LateUpdate() override;

    // A cooldown bar ("cd_bg", "cd_blue") or a health bar ("blood_enemy" or "blood_self") of hp, full.
    void Init(float hp, bool isEnemy, bool isCD);
    // Lowers the value (a negative amount refills), clamped to 0..total; a health bar that empties hides.
    void ReduceHp(float reduce);
    void ShowBloodProgress();
    // Hides after delayTime seconds (at once for 0 or less); a later show cancels a pending hide.
    void HideBloodProgress(float delayTime);
    void Show(float duration);
    void Hide(float duration);
    bool IsFull() const { return totalHp <= currentHp; }
    bool HidePending() const { return static_cast<bool>(pendingHide_); }

private:
    // What the bar last faced: the camera's rotation and the parent's placement it was worked out for,
    // and the local rotation that gave.
    bool faced_ = false;
    engine::Quaternion facedCamera_{}, facedLocal_{};
    uint64_t facedParentStamp_ = 0;
    void Draw(float value);
    void FadeTo(float alpha, float duration);
    void CancelPendingHide();
    void FollowCamera(bool force);
    // Eases the drawn value to currentHp over kTweenTime, then sets a cooldown bar's colour.
    engine::Routine ValueTween();
    // A cooldown bar is blue when full (ready), green while it fills.
    void SetCdColour();

    Layout layout_;
    engine::RoutineHandle pendingHide_;
    engine::RoutineHandle valueTween_;
    float drawnValue_ = 0;
    // The value tween: time since it began, and the drawn value and time of its last change of goal.
    float tweenElapsed_ = 0;
    float segmentFrom_ = 0;
    float segmentStart_ = 0;
};

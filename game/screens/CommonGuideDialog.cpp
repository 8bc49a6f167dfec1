#include "game/screens/CommonGuideDialog.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/Timer.h"
#include "game/app/TypeName.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CommonGuideDialog>("CommonGuideDialog"), true);

// Where the guide's text sits in depth under the control, as authored for the guides.
constexpr float kTextDepth = -10000;

void DestroyMoved(const engine::Ref<engine::Transform>& moved) {
    if (engine::Transform* t = moved.get()) {
        // Hidden now: the control shows without them from this frame on.
        t->gameObject()->SetActive(false);
        engine::Destroy(t->gameObject());
    }
}
} // namespace

void CommonGuideDialog::Reflect(engine::TypeBuilder<CommonGuideDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("hand", &CommonGuideDialog::hand)
        .Field("textGuide", &CommonGuideDialog::textGuide)
        .Field("handAnim", &CommonGuideDialog::handAnim);
}

CommonGuideDialog* CommonGuideDialog::ShowDialog(engine::Transform* guideTrs, engine::Transform* btnTrs,
                                                 const std::string& guideText,
                                                 std::function<void()> onCloseAction, float timeScale,
                                                 bool isTransparent, int orderiInLayer, float offect_x,
                                                 float offect_y, float handAngleZ) {
    // A guide with nothing to point at would dim the screen with no way out.
    if (!guideTrs)
        return nullptr;
    CommonGuideDialogContext context;
    context.GuideTrs = guideTrs;
    if (btnTrs) {
        context.BtnComponent = btnTrs->gameObject()->GetComponent<engine::Button>();
        if (!context.BtnComponent)
            context.ToggleComponent = btnTrs->gameObject()->GetComponent<engine::Toggle>();
    }
    context.GuideText = guideText;
    context.OnCloseAction = std::move(onCloseAction);
    context.TimeScale = timeScale;
    context.IsTransparent = isTransparent;
    context.OrderiInLayer = orderiInLayer;
    context.offect_X = offect_x;
    context.offect_Y = offect_y;
    context.HandAngleZ = handAngleZ;
    return dynamic_cast<CommonGuideDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<CommonGuideDialog>(), std::move(context), true));
}

void CommonGuideDialog::Show() {
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->SetSortingOrder(kSortingOrder);
    if (engine::Animator* anim = handAnim.get())
        anim->unscaledTime = true;
    if (engine::Transform* text = textGuide.get()) {
        if (auto* label = text->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(dialogContext.GuideText);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(text->gameObject()));
    }
    Dialog::Show();
    // Canvas sorting layer: Dialog::Show puts every dialog on "UI", which is sortingName.

    engine::Ref<CommonGuideDialog> self(this);
    // Real time throughout: a guide may be up over a stopped game.
    if (std::abs(dialogContext.TimeScale - 1) < 0.0001f)
        Timer::ScheduleRealtime(
            kPlaceDelay,
            [self] {
                if (self)
                    self->Place();
            },
            this);
    else
        Place();
    if (std::abs(dialogContext.TimeScale) < 0.001f)
        Timer::ScheduleRealtime(
            kPlaceDelay,
            [self] {
                if (self)
                    self->StopTime();
            },
            this);
}

void CommonGuideDialog::Place() {
    if (placed_ || done_)
        return;
    engine::Transform* control = dialogContext.GuideTrs.get();
    if (!control || control->gameObject()->IsDestroying()) {
        // The control went away before the guide could point at it: nothing could ever close the guide.
        Close();
        return;
    }
    engine::GameObject* go = control->gameObject();

    // Lifted above the backdrop, and hit-testable on its own.
    if (engine::Canvas* own = go->GetComponent<engine::Canvas>()) {
        ownCanvas_ = own;
        ownOverride_ = own->overrideSorting();
        ownLayer_ = own->sortingLayerName();
        ownOrder_ = own->sortingOrder();
    } else {
        addedCanvas_ = go->AddComponent<engine::Canvas>();
    }
    engine::Canvas* canvas = ownCanvas_ ? ownCanvas_.get() : addedCanvas_.get();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerName(sortingName);
    canvas->SetSortingOrder(kControlSortingOrder);
    if (!go->GetComponent<engine::GraphicRaycaster>())
        addedRaycaster_ = go->AddComponent<engine::GraphicRaycaster>();

    if (engine::Transform* text = textGuide.get()) {
        text->SetParent(control, false);
        text->SetLocalPosition({dialogContext.offect_X, dialogContext.offect_Y, kTextDepth});
        text->SetLocalScale({1, 1, 1});
        text->gameObject()->SetActive(!dialogContext.GuideText.empty());
    }
    if (engine::Transform* h = hand.get()) {
        h->SetParent(control, false);
        h->SetLocalPosition({0, 0, 0});
        h->SetLocalEulerAngles({0, 0, dialogContext.HandAngleZ});
        h->SetLocalScale({1, 1, 1});
        h->gameObject()->SetActive(true);
    }

    engine::Ref<CommonGuideDialog> self(this);
    if (engine::Button* button = dialogContext.BtnComponent.get()) {
        // The button's own clicks wait until the guide has gone, so they run once and after it.
        heldClicks_ = button->onClick;
        button->onClick.Clear();
        clickToken_ = button->onClick.Subscribe([self] {
            if (self)
                self->OnGuidePressed();
        });
    }
    if (engine::Toggle* toggle = dialogContext.ToggleComponent.get())
        toggleToken_ = toggle->onValueChanged.Subscribe([self](bool isOn) {
            if (self)
                self->OnToggleChanged(isOn);
        });
    placed_ = true;
}

void CommonGuideDialog::StopTime() {
    if (done_ || stoppedTime_)
        return;
    timeScaleBefore_ = engine::Time::timeScale();
    stoppedTime_ = true;
    engine::Time::SetTimeScale(0);
}

void CommonGuideDialog::RestoreTimeScale() {
    // The game the guide stopped runs on when it goes; the close action may still set a scale of its own.
    if (stoppedTime_)
        engine::Time::SetTimeScale(timeScaleBefore_);
    stoppedTime_ = false;
}

void CommonGuideDialog::OnToggleChanged(bool /*isOn*/) {
    OnGuidePressed();
}

void CommonGuideDialog::OnGuidePressed() {
    if (done_)
        return;
    done_ = true;
    RestoreTimeScale();
    engine::Ref<engine::Button> button = dialogContext.BtnComponent;
    std::function<void()> onClose = dialogContext.OnCloseAction;

    const bool hasOwnClicks = ReleaseControl();
    if (onClose)
        onClose();
    Close();
    // Then the control does what it would have done without the guide.
    if (hasOwnClicks)
        if (engine::Button* b = button.get())
            b->onClick.Invoke();
}

bool CommonGuideDialog::ReleaseControl() {
    if (engine::GraphicRaycaster* r = addedRaycaster_.get()) {
        r->SetEnabled(false);
        engine::Destroy(r);
    }
    if (engine::Canvas* c = addedCanvas_.get()) {
        c->SetEnabled(false);
        engine::Destroy(c);
    }
    if (engine::Canvas* c = ownCanvas_.get()) {
        c->SetOverrideSorting(ownOverride_);
        c->SetSortingLayerName(ownLayer_);
        c->SetSortingOrder(ownOrder_);
    }
    addedRaycaster_.Reset();
    addedCanvas_.Reset();
    ownCanvas_.Reset();
    if (placed_) {
        DestroyMoved(textGuide);
        DestroyMoved(hand);
    }

    bool hadClicks = false;
    if (engine::Button* b = dialogContext.BtnComponent.get(); b && clickToken_) {
        b->onClick.Unsubscribe(clickToken_);
        // Clicks added while the guide was up are kept, after the button's own.
        engine::Event<> added = std::move(b->onClick);
        b->onClick = heldClicks_;
        if (!added.Empty())
            b->onClick.Subscribe([added] { added.Invoke(); });
        hadClicks = !heldClicks_.Empty();
    }
    heldClicks_.Clear();
    clickToken_ = {};
    if (engine::Toggle* t = dialogContext.ToggleComponent.get(); t && toggleToken_)
        t->onValueChanged.Unsubscribe(toggleToken_);
    toggleToken_ = {};
    return hadClicks;
}

void CommonGuideDialog::LateUpdate() {
    engine::Transform* h = hand.get();
    engine::Animator* anim = handAnim.get();
    if (!placed_ || done_ || !h || !anim || h->childCount() == 0)
        return;
    engine::Transform* picture = h->GetChild(0);
    if (!handRestKnown_) {
        handRest_ = picture->localPosition();
        handRestKnown_ = true;
    }
    // One tap per loop of the hand's clip: in towards the control and back.
    const float t = anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float dip = std::sin((t - std::floor(t)) * std::numbers::pi_v<float>);
    picture->SetLocalPosition(handRest_ * (1 - kTapReach * dip));
    const float s = 1 - kTapShrink * dip;
    picture->SetLocalScale({s, s, 1});
}

void CommonGuideDialog::OnDestroy() {
    // Gone without a press (a scene change, every dialog closed): the control is left as it was.
    if (!done_) {
        done_ = true;
        RestoreTimeScale();
        ReleaseControl();
    }
    Dialog::OnDestroy();
}

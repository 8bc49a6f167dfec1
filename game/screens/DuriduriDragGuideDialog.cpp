/*
 * Shows a tapping hand and a line of text while the game's time stands still. The static Show
 * packs its arguments into a context and opens the dialog through DialogUtil; the member Show
 * reads that context, starts the hand's loop, stops time and listens for CLICK_HERO. ShowGuideAt
 * builds on the static Show: it records the target for PointsAt and sets the guide flag and camera
 * lock, which the close action releases. Close runs that action and restarts time, while OnDestroy
 * ends the loop and the listening.
 */
#include "game/screens/DuriduriDragGuideDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AppEvent.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/battle/CameraController.h"
#include "game/battle/GameCamera.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PrefKeys.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered =
    (engine::RegisterComponent<DuriduriDragGuideDialog>("DuriduriDragGuideDialog"), true);
constexpr float kDoubleSpeed = 1.7f;
// The hand taps where it points: a short press and release, over and over, on real time (the game is held).
constexpr float kTapScale = 0.82f;
// Seconds for one direction, so a full press and release takes 0.9 s.
constexpr float kTapTime = 0.45f;
} // namespace

void DuriduriDragGuideDialog::Reflect(engine::TypeBuilder<DuriduriDragGuideDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("hand", &DuriduriDragGuideDialog::hand)
        .Field("msg", &DuriduriDragGuideDialog::msg);
}

DuriduriDragGuideDialog* DuriduriDragGuideDialog::Show(engine::Vector3 start, engine::Vector3 end,
                                                       std::function<void()> action,
                                                       const std::string& text) {
    const std::string name = SimpleTypeName<DuriduriDragGuideDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    DuriduriDragGuideDialogContext context;
    context.startPos = start;
    context.endPos = end;
    context.closeAction = std::move(action);
    context.msg = text;
    return dynamic_cast<DuriduriDragGuideDialog*>(DialogUtil::ShowDialogWithContext(name, context, true));
}

DuriduriDragGuideDialog* DuriduriDragGuideDialog::ShowGuideAt(const engine::Transform* target,
                                                              const std::string& text) {
    if (!target)
        return nullptr;
    // The action captures nothing, so it does not depend on the target still existing when the
    // guide closes.
    auto onClose = [] {
        Core::Reg::IsInGuide = false;
        if (CameraController::hasIns())
            CameraController::Instance()->SetEnableOperation(true);
    };
    DuriduriDragGuideDialog* guide =
        Show(GameCamera::WorldToUiVector3(target), engine::Vector3::zero(), onClose, text);
    if (!guide)
        return nullptr;
    // The context built by Show carries no target, so it is written into the opened dialog here;
    // PointsAt cannot match the object before this.
    guide->dialogContext.target = target->gameObject();
    // Set after the guide is known to exist: a refused Show has no close action of this call to
    // release the flag and the camera.
    Core::Reg::IsInGuide = true;
    if (CameraController::hasIns())
        CameraController::Instance()->SetEnableOperation(false);
    return guide;
}

bool DuriduriDragGuideDialog::PointsAt(const engine::GameObject* object) {
    if (!object)
        return false;
    // Close clears isShowing before the base close runs, so a guide on its way out no longer
    // matches even while it is still in the list.
    for (const auto& d : Dialog::dialogs)
        if (auto* guide = dynamic_cast<DuriduriDragGuideDialog*>(d.get()))
            if (guide->isShowing && guide->dialogContext.target.get() == object)
                return true;
    return false;
}

float DuriduriDragGuideDialog::RunningTimeScale() {
    // A missing key and a stored value other than 1 both give 1.0; a stored 1 gives 1.7.
    return CPlayerPrefs::HasKey(PrefKeys::DoubleSpeed) && CPlayerPrefs::GetInt(PrefKeys::DoubleSpeed, 0) == 1
               ? kDoubleSpeed
               : 1.0f;
}

void DuriduriDragGuideDialog::Show() {
    Dialog::Show();
    if (engine::Text* text = msg.get())
        text->SetText(dialogContext.msg);
    if (engine::RectTransform* h = hand.get()) {
        h->SetAnchoredPosition(engine::Vector2(dialogContext.startPos.x, dialogContext.startPos.y));
        h->gameObject()->SetActive(true);
        // A repeated Show would otherwise leave two loops scaling the same hand.
        sequence.Kill();
        sequence = engine::Sequence::Create();
        sequence.Append(
            engine::Tween::Scale(h->transform(), kTapScale, kTapTime).SetEase(engine::Ease::InOutSine));
        sequence.Append(
            engine::Tween::Scale(h->transform(), 1.0f, kTapTime).SetEase(engine::Ease::InOutSine));
        // Unscaled time is needed because the scale goes to 0 just below, which would freeze the
        // hand.
        sequence.SetLoops(-1, engine::LoopType::Restart).SetUpdate(true);
    }
    engine::Time::SetTimeScale(0);
    // One registration however often Show runs, matched by the single removal in OnDestroy.
    if (!listening_) {
        Core::Reg::EventDispatcher().AddEventListener(Core::Events::AppEventType::CLICK_HERO, this,
                                                      &DuriduriDragGuideDialog::OnClickHero);
        listening_ = true;
    }
}

void DuriduriDragGuideDialog::OnClickHero(Core::Events::AppEvent& /*evt*/) {
    Close();
}

void DuriduriDragGuideDialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    // Makes a second close harmless: the action and the time reset run once per showing.
    if (!isShowing)
        return;
    isShowing = false;
    if (sequence.IsActive())
        sequence.Kill();
    // The local copy keeps the function alive while it runs, and clearing the field first means it
    // cannot be started again from inside itself.
    if (auto action = dialogContext.closeAction) {
        dialogContext.closeAction = nullptr;
        action();
    }
    // Comes from the player's setting, not from the scale in force before the guide, and overrides
    // a scale set by the close action.
    engine::Time::SetTimeScale(RunningTimeScale());
    Dialog::Close(std::move(onComplete), isCloseAnim);
}

void DuriduriDragGuideDialog::OnDestroy() {
    sequence.Kill();
    if (listening_) {
        Core::Reg::EventDispatcher().RemoveEventListener(Core::Events::AppEventType::CLICK_HERO, this,
                                                         &DuriduriDragGuideDialog::OnClickHero);
        listening_ = false;
    }
    Dialog::OnDestroy();
}

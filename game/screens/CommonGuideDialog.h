#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Animator;
class Button;
class Canvas;
class GraphicRaycaster;
class Toggle;
class Transform;
} // namespace engine

// What a spotlight guide points at and says.
class CommonGuideDialogContext : public DialogContext {
public:
    // The control lifted above the dim backdrop; the hand and the text are put under it.
    engine::Ref<engine::Transform> GuideTrs;
    // The control's button or toggle, whichever it has (may be none).
    engine::Ref<engine::Button> BtnComponent;
    engine::Ref<engine::Toggle> ToggleComponent;
    std::string GuideText;
    // Runs when the control is pressed, before the control's own click.
    std::function<void()> OnCloseAction;
    // 1: the guide places itself a moment after it shows (the screen under it settles first); 0: it also
    // stops the game a moment after showing.
    float TimeScale = 1;
    // Carried for callers; the guide always draws at its own order.
    int OrderiInLayer = 0;
    // Where the text sits, relative to the control.
    float offect_X = 0;
    float offect_Y = 0;
    // Turn of the pointing hand, in degrees.
    float HandAngleZ = 0;
    // No dimming: only the hand and the text show.
    bool IsTransparent = false;
};

// The one-time spotlight: dims the screen, points a hand at one control and lets only that control be
// pressed. Pressing it closes the guide and then does what the control does, once. The back action does
// not close it.
class CommonGuideDialog : public DialogT<CommonGuideDialogContext> {
public:
    static constexpr const char* sortingName = "UI";
    // The guide draws at kSortingOrder; the control it shows is lifted one above it.
    static constexpr int kSortingOrder = 20;
    static constexpr int kControlSortingOrder = 21;
    // The wait before the guide places itself (and before it stops the game).
    static constexpr float kPlaceDelay = 0.1f;
    // At the bottom of a tap the hand's picture has come this share of the way to the control's centre,
    // and has shrunk by kTapShrink.
    static constexpr float kTapReach = 0.35f;
    static constexpr float kTapShrink = 0.12f;

    static void Reflect(engine::TypeBuilder<CommonGuideDialog>& t);

    // Set in the template.
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Transform> textGuide;
    engine::Ref<engine::Animator> handAnim;

    // Shows a guide on guideTrs; its button (or else its toggle) is looked up on btnTrs. None when the
    // control is missing or the template is.
    static CommonGuideDialog* ShowDialog(engine::Transform* guideTrs, engine::Transform* btnTrs,
                                         const std::string& guideText, std::function<void()> onCloseAction,
                                         float timeScale = 1, bool isTransparent = false,
                                         int orderiInLayer = 0, float offect_x = 0, float offect_y = 0,
                                         float handAngleZ = 0);

    void LateUpdate() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::ShowAppearance;
    // The backdrop is there at once; the hand and the text come with the placing.
    void ShowAppearance() override {}
    bool HandleBackEvent() override { return true; }
    bool isOpenSoundOn() const override { return false; }
    float BgAlpha() const override { return dialogContext.IsTransparent ? 0.0f : kDimAlpha; }

    // Whether the hand and the text have been put on the control.
    bool IsPlaced() const { return placed_; }

private:
    static constexpr float kDimAlpha = 0.6f;

    void Place();
    void StopTime();
    void OnGuidePressed();
    void OnToggleChanged(bool isOn);
    // Takes the lift off the control and gives the button back its own clicks; true when it had some.
    bool ReleaseControl();
    void RestoreTimeScale();

    bool placed_ = false;
    bool done_ = false;
    engine::Ref<engine::Canvas> addedCanvas_;
    engine::Ref<engine::GraphicRaycaster> addedRaycaster_;
    // A canvas the control had of its own, and its sorting before the guide changed it.
    engine::Ref<engine::Canvas> ownCanvas_;
    bool ownOverride_ = false;
    std::string ownLayer_;
    int ownOrder_ = 0;
    // The button's own clicks, held back while the guide is up.
    engine::Event<> heldClicks_;
    engine::EventToken clickToken_;
    engine::EventToken toggleToken_;
    bool stoppedTime_ = false;
    float timeScaleBefore_ = 1;
    // Where the hand's picture rests inside the hand.
    bool handRestKnown_ = false;
    engine::Vector3 handRest_{};
};

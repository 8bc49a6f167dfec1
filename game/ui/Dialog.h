#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Image;
class Transform;
} // namespace engine

// A pop-up window: the behaviour on the root of a dialog template under "Dialogs/". While it is up it sits
// on one app-wide stack of open dialogs; it appears with a short animation on real time (so it plays while
// the game is paused) and is destroyed when it closes. Each show makes a new instance from the template.
//
// The root object carries a Canvas (its camera and sorting layer are set on show) and may carry a
// CanvasGroup; `frameImage` is the visible frame that scales in, `background` the dim backdrop behind it.
//
// A dialog that overrides one overload of Show, Close or PlayCloseAnim should add `using Dialog::Show;`
// (and so on) so that the other overloads stay callable on it.
class Dialog : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<Dialog>& t);

    // The open dialogs, the most recently shown last (the top). Entries may refer to dialogs whose objects
    // have been destroyed since (with their scene, say); the queries skip those.
    static inline std::vector<engine::Ref<Dialog>> dialogs;
    // Listeners that run once, when the last open dialog has closed.
    static inline engine::Event<> dialogCloseCallBack;

    // Set in the template.
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Transform> frameImage;
    // The current appearance sequence.
    engine::Sequence mainTween;
    bool isShowing = true;

    // At creation: fits the canvas scaler to the screen's shape.
    void Awake() override;
    void OnDestroy() override;

    virtual void Show();
    virtual void Show(std::function<void()> onComplete);
    // Pushes the dialog, plays the open cue and the appearance, then runs onComplete after delay seconds of
    // game time (at once when delay is 0); the completion does not wait for the appearance.
    virtual void Show(std::function<void()> onComplete, float delay);
    virtual void ShowAppearance();
    // The frame scales in from nothing with an overshoot while a canvas group fades in; the base ignores
    // both arguments.
    virtual void ShowAppearance(engine::Ease ease, float overshoot);
    // The frame's canvas group fades in; for dialogs whose ShowAppearance prefers a fade to the scale.
    virtual void FadeAppearance();
    // Seconds before the appearance starts.
    virtual float SetShowDelay();
    virtual void OpenSound();
    virtual void CloseSound();
    virtual void Close();
    virtual void Close(bool isCloseAnim);
    // Takes the dialog (and every dialog shown above it) off the stack, runs onComplete, runs the close
    // listeners when no dialog is left, and destroys the dialog. A dialog closes once: later calls do
    // nothing.
    virtual void Close(std::function<void()> onComplete, bool isCloseAnim);
    // A callable passed alone would silently become the isCloseAnim flag; pass both arguments instead.
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, bool>) void Close(F&&) = delete;
    // True keeps the dialog open on the back action (the guides).
    virtual bool HandleBackEvent();
    virtual void PlayCloseAnim(std::function<void()> onComplete);
    // The base has no close animation: onComplete runs at once.
    virtual void PlayCloseAnim(std::function<void()> onComplete, engine::Ease ease, float overshoot);

    virtual bool isOpenSoundOn() const { return true; }
    virtual bool isCloseSoundOn() const { return true; }
    // Opacity of the dim backdrop, applied when the dialog shows.
    virtual float BgAlpha() const { return 0.4f; }
    virtual float AppearTime() const { return 0.25f; }

    // Whether a live open dialog's object name contains dialogName (case-sensitive).
    static bool CheckDialogShowing(const std::string& dialogName);
    // The topmost live open dialog whose object name contains dialogName, or none.
    static Dialog* GetShowingDialog(const std::string& dialogName);
    // Whether any live open dialog is showing.
    static bool HasDialogShowing();
    // Closes every live open dialog whose object name contains dialogName, the top first.
    static void CloseDialog(const std::string& dialogName);
    // Closes the open dialogs from the top down, stopping at a destroyed one, and then empties the stack.
    static void CloseAllDialogs(bool isAnim);
    // Empties the stack without closing anything.
    static void ClearAllDialogs();
    // The back action: closes the top dialog unless it keeps itself open. True when a dialog was up, so
    // the back action was used whether or not the dialog closed.
    static bool TryCloseDialog();
    // Runs callBack when the last open dialog has closed; at once when none is open.
    static void AppendCloseCallBack(std::function<void()> callBack);

    // Whether the entry refers to a dialog whose object still exists and is not being destroyed.
    static bool IsLive(const engine::Ref<Dialog>& entry);

private:
    void ReplaceMainTween(engine::Sequence sequence);
    // Drops destroyed entries from the top; with none left, runs the close listeners once and forgets them.
    static void RunCloseCallBacks();
    static void DropDestroyedFromTop();

    bool closed_ = false;
};

#include "game/ui/Dialog.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/app/SceneMag.h"
#include "game/app/Timer.h"
#include "game/audio/SoundHelper.h"
#include "game/battle/GameCamera.h"
#include "game/ui/ScreenHelper.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<Dialog>("Dialog"), true);

constexpr const char* kSortingLayer = "UI";
constexpr float kScaleInTime = 0.5f;
constexpr float kScaleInFadeTime = 0.15f;
constexpr float kFadeInTime = 0.5f;

engine::Tween FadeGroup(engine::CanvasGroup* group, float to, float duration) {
    return engine::Tween::To([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                             duration, group);
}

bool NameContains(const engine::Ref<Dialog>& entry, const std::string& part) {
    return entry->gameObject()->name().find(part) != std::string::npos;
}

} // namespace

void Dialog::Reflect(engine::TypeBuilder<Dialog>& t) {
    (void)kRegistered;
    t.Field("background", &Dialog::background).Field("frameImage", &Dialog::frameImage);
}

void Dialog::Awake() {
    ScreenHelper::HighlyAdapted(this);
}

void Dialog::OnDestroy() {
    // The appearance must not outlive the frame it animates.
    mainTween.Kill();
}

void Dialog::Show() {
    Show(nullptr);
}

void Dialog::Show(std::function<void()> onComplete) {
    Show(std::move(onComplete), 0);
}

void Dialog::Show(std::function<void()> onComplete, float delay) {
    // Each dialog shown lets the scene manager load one more of the scenes that may follow.
    if (auto* scenes = Tessel::Scene::SceneMag::Instance())
        scenes->PreLoadScene();
    isShowing = true;

    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->SetWorldCamera(GameCamera::uiCam.get());
        canvas->SetSortingLayerName(kSortingLayer);
    } else {
        engine::Log::Warn("dialog " + gameObject()->name() + " has no canvas on its root");
    }

    // Shown twice, a dialog still has one entry: a second one would outlive its close and keep the stack
    // from ever emptying.
    if (std::none_of(dialogs.begin(), dialogs.end(), [this](const auto& e) { return e.id() == id(); }))
        dialogs.emplace_back(this);

    OpenSound();

    ReplaceMainTween(engine::Sequence::Create());
    if (engine::Image* bg = background.get()) {
        bg->gameObject()->SetActive(true);
        engine::Color c = bg->color();
        c.a = BgAlpha();
        bg->SetColor(c);
    }
    ShowAppearance();

    if (delay > 0)
        Timer::Schedule(delay, std::move(onComplete), this);
    else if (onComplete)
        onComplete();
}

void Dialog::ShowAppearance() {
    ShowAppearance(engine::Ease::OutQuart, 0);
}

void Dialog::ShowAppearance(engine::Ease /*ease*/, float /*overshoot*/) {
    engine::Transform* frame = frameImage.get();
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group && frame) {
        group = frame->gameObject()->GetComponent<engine::CanvasGroup>();
        if (group)
            group->SetAlpha(0);
    }
    if (!frame) {
        engine::Log::Warn("dialog " + gameObject()->name() +
                          " has no frameImage: it appears without animation");
        return;
    }
    frame->SetLocalScale({0, 0, 1});

    engine::Sequence sequence = engine::Sequence::Create();
    sequence.AppendInterval(SetShowDelay());
    sequence.Append(engine::Tween::Scale(frame, engine::Vector3{1, 1, 1}, kScaleInTime)
                        .SetEase(engine::Ease::OutBack, engine::Easing::kDefaultOvershoot));
    if (group)
        sequence.Join(FadeGroup(group, 1, kScaleInFadeTime));
    // Real time, so the dialog appears while the game is paused.
    sequence.SetUpdate(true).SetTimeScale(1);
    ReplaceMainTween(sequence);
}

void Dialog::FadeAppearance() {
    engine::Transform* frame = frameImage.get();
    if (!frame) {
        engine::Log::Warn("dialog " + gameObject()->name() +
                          " has no frameImage: it appears without animation");
        return;
    }
    engine::CanvasGroup* group = frame->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) {
        group = frame->gameObject()->AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0);
    }
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(FadeGroup(group, 1, kFadeInTime).SetEase(engine::Ease::OutQuart));
    sequence.SetUpdate(true).SetTimeScale(1);
    ReplaceMainTween(sequence);
}

float Dialog::SetShowDelay() {
    return 0;
}

void Dialog::OpenSound() {
    if (isOpenSoundOn())
        SoundHelper::DialogOpen();
}

void Dialog::CloseSound() {
    // Dialogs close silently; the switch is kept for dialogs that want a cue of their own.
    (void)isCloseSoundOn();
}

void Dialog::Close() {
    Close(nullptr, true);
}

void Dialog::Close(bool isCloseAnim) {
    Close(nullptr, isCloseAnim);
}

void Dialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    // A second close (a double tap, or a close from code while the close animation plays) must not run the
    // completion twice.
    if (closed_)
        return;
    closed_ = true;

    const engine::ObjectId self = id();
    auto finish = [self, onComplete = std::move(onComplete)] {
        const bool onStack =
            std::any_of(dialogs.begin(), dialogs.end(), [&](const auto& e) { return e.id() == self; });
        // Dialogs shown above this one leave the stack with it, without being closed.
        while (onStack && !dialogs.empty()) {
            const engine::ObjectId top = dialogs.back().id();
            dialogs.pop_back();
            if (top == self)
                break;
        }
        if (onComplete)
            onComplete();
        RunCloseCallBacks();
        if (auto* dialog = dynamic_cast<Dialog*>(engine::Object::Resolve(self)))
            engine::Destroy(dialog->gameObject());
    };
    if (isCloseAnim)
        PlayCloseAnim(std::move(finish));
    else
        finish();
    CloseSound();
}

bool Dialog::HandleBackEvent() {
    return false;
}

void Dialog::PlayCloseAnim(std::function<void()> onComplete) {
    PlayCloseAnim(std::move(onComplete), engine::Ease::OutQuart, 0);
}

void Dialog::PlayCloseAnim(std::function<void()> onComplete, engine::Ease /*ease*/, float /*overshoot*/) {
    if (onComplete)
        onComplete();
}

bool Dialog::IsLive(const engine::Ref<Dialog>& entry) {
    const Dialog* dialog = entry.get();
    return dialog && dialog->gameObject() && !dialog->gameObject()->IsDestroying();
}

bool Dialog::CheckDialogShowing(const std::string& dialogName) {
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [&](const auto& e) { return IsLive(e) && NameContains(e, dialogName); });
}

Dialog* Dialog::GetShowingDialog(const std::string& dialogName) {
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (IsLive(*it) && NameContains(*it, dialogName))
            return it->get();
    return nullptr;
}

bool Dialog::HasDialogShowing() {
    // A dialog destroyed with its scene is not showing, even though its entry is still there.
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const auto& e) { return IsLive(e) && e->isShowing; });
}

void Dialog::CloseDialog(const std::string& dialogName) {
    std::vector<engine::Ref<Dialog>> found;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (IsLive(*it) && NameContains(*it, dialogName))
            found.push_back(*it);
    for (auto& dialog : found)
        if (dialog)
            dialog->Close();
}

void Dialog::CloseAllDialogs(bool isAnim) {
    while (!dialogs.empty() && IsLive(dialogs.back())) {
        Dialog* top = dialogs.back().get();
        const engine::ObjectId topId = top->id();
        top->Close(isAnim);
        // A dialog whose close animation is still playing is still on top; take it off so the loop moves
        // on (its close finishes by itself later).
        if (!dialogs.empty() && dialogs.back().id() == topId)
            dialogs.pop_back();
    }
    dialogs.clear();
}

void Dialog::ClearAllDialogs() {
    dialogs.clear();
}

bool Dialog::TryCloseDialog() {
    DropDestroyedFromTop();
    if (dialogs.empty())
        return false;
    Dialog* top = dialogs.back().get();
    if (!top->HandleBackEvent()) {
        dialogs.pop_back();
        top->Close();
    }
    return true;
}

void Dialog::AppendCloseCallBack(std::function<void()> callBack) {
    if (!callBack)
        return;
    // Only a dialog that can still close will ever run the listeners.
    if (std::any_of(dialogs.begin(), dialogs.end(), [](const auto& e) { return IsLive(e); }))
        dialogCloseCallBack.Subscribe(std::move(callBack));
    else
        callBack();
}

void Dialog::ReplaceMainTween(engine::Sequence sequence) {
    // A sequence left running would fight the new one over the frame.
    if (mainTween.IsActive() && mainTween.node() != sequence.node())
        mainTween.Kill();
    sequence.SetLink(gameObject());
    mainTween = sequence;
}

void Dialog::DropDestroyedFromTop() {
    while (!dialogs.empty() && !IsLive(dialogs.back()))
        dialogs.pop_back();
}

void Dialog::RunCloseCallBacks() {
    DropDestroyedFromTop();
    if (!dialogs.empty())
        return;
    // Taken out before they run, so a listener that opens a dialog and listens again waits for that one.
    engine::Event<> listeners = dialogCloseCallBack;
    dialogCloseCallBack.Clear();
    listeners.Invoke();
}

/*
 * Stops the game's time while the pause window is up and gives back the earlier speed afterwards.
 * ShowDialog opens the window with the resume callback in its context, and Show saves the time
 * scale before setting it to 0. Both buttons close the window, and Home also loads the camp. The
 * saved scale returns in OnDestroy, so time stays stopped until the dialog object is destroyed.
 */
#include "game/screens/GamePauseDialog.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/app/SceneMag.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GamePauseDialog>("GamePauseDialog"), true);

// Wires a button to a member function; a click that arrives after the dialog is gone does nothing.
void OnClick(engine::Button* button, GamePauseDialog* dialog, void (GamePauseDialog::*action)()) {
    if (!button)
        return;
    engine::Ref<GamePauseDialog> self(dialog);
    button->onClick.Subscribe([self, action] {
        if (self) {
            SoundHelper::Button();
            (self.get()->*action)();
        }
    });
}
} // namespace

void GamePauseDialog::Reflect(engine::TypeBuilder<GamePauseDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("resumeButton", &GamePauseDialog::resumeButton)
        .Field("homeButton", &GamePauseDialog::homeButton);
}

GamePauseDialog* GamePauseDialog::ShowDialog(std::function<void()> resume) {
    const std::string name = SimpleTypeName<GamePauseDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    if (auto* scenes = Tessel::Scene::SceneMag::Instance())
        scenes->PreLoadScene();
    GamePauseDialogContext context;
    context.resumeAction = std::move(resume);
    return dynamic_cast<GamePauseDialog*>(DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

void GamePauseDialog::Awake() {
    Dialog::Awake();
    OnClick(resumeButton.get(), this, &GamePauseDialog::Resume);
    OnClick(homeButton.get(), this, &GamePauseDialog::Home);
}

void GamePauseDialog::Show() {
    // A second Show must not save again: the scale is 0 by then, and a battle paused at 1.7 would
    // get 0 back and stay frozen.
    if (!paused_) {
        lastTimeScale = engine::Time::timeScale();
        paused_ = true;
    }
    engine::Time::SetTimeScale(0);
    Dialog::Show();
}

void GamePauseDialog::OnDestroy() {
    Dialog::OnDestroy();
    // Only a dialog that paused the game gives the time back.
    if (paused_)
        engine::Time::SetTimeScale(lastTimeScale);
    // Keeps a repeated call from overwriting a scale set since.
    paused_ = false;
}

void GamePauseDialog::Resume() {
    Close();
}

void GamePauseDialog::Home() {
    Close();
    if (auto* scenes = Tessel::Scene::SceneMag::Instance())
        scenes->LoadScene(Tessel::Scene::Scenes::c_Camp);
}

#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
} // namespace engine

class GamePauseDialogContext : public DialogContext {
public:
    // Kept for the caller's sake; resuming only closes the dialog.
    std::function<void()> resumeAction;
};

// The battle's pause window: the game stands still (time scale 0) while it is up. "Resume" closes it,
// "Home" closes it and goes back to the camp. However the dialog goes (its buttons, a scene change), the
// time scale it found comes back when its object is destroyed.
class GamePauseDialog : public DialogT<GamePauseDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<GamePauseDialog>& t);

    // Set in the template.
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> homeButton;

    // The time scale before the pause; runtime.
    float lastTimeScale = 1;

    // Ignored while a pause dialog is up.
    static GamePauseDialog* ShowDialog(std::function<void()> resume);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::ShowAppearance;
    // The window is there at once: a pause answers the tap without delay.
    void ShowAppearance() override {}

    void Resume();
    void Home();

private:
    bool paused_ = false;
};

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "desktop/CommandLine.h"
#include "desktop/SpeedKeys.h"
#include "desktop/TextInput.h"
#include "desktop/WheelPinch.h"

namespace engine {
class World;
}
struct SDL_Window;
struct SDL_Renderer;

namespace desktop {

class Renderer;

// The game's window: drawing through the renderer, the mouse fed to the game as one finger (Ctrl and the
// wheel pinch with two), sound through the device. Esc is the back action (the dialog on top, the skill
// point chooser) and ends the window when there is nothing to go back from; Space pauses, D switches double
// speed (through the battle HUD's buttons when one is up).
class GameWindow {
public:
    explicit GameWindow(const Options& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool ok() const { return drawer_ != nullptr; }
    const std::string& error() const { return error_; }
    // Hands this frame's input to the game; false once the player closed the window.
    bool PumpEvents();
    void Present(engine::World& world);
    // Real time since the last call (or since the window opened).
    float TakeRealDelta();
    // Waits so that frames of fixed game steps pass at the speed of real time.
    void PaceTo(float frameSeconds);

private:
    Options options_;
    std::string error_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Renderer> drawer_;
    bool fingerDown_ = false;
    WheelPinch pinch_;
    SpeedKeys speedKeys_;
    std::unique_ptr<TextInput> textInput_;
    uint64_t last_ = 0;
};

// Opens the portrait game window and drives the world with real time (clamped per frame) until it is closed.
// afterFrame, when given, runs after each frame's step (a script); false from it ends the window.
int RunWindow(engine::World& world, const Options& options,
              std::function<bool(engine::World&)> afterFrame = {});

} // namespace desktop

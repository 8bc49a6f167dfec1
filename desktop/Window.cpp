/*
 * Runs the game in an SDL window: RunWindow opens a GameWindow, then repeats pumping events,
 * stepping the world by the measured time and presenting the picture. The constructor brings up
 * SDL, the window and the renderer in turn and stops with error_ set at the first failure; drawer_
 * is made only after all of them worked, which is what ok() tests. PumpEvents offers events to the
 * focused text field, then to the shortcut keys, and passes the rest to FeedInput, which hands
 * them to the engine in canvas coordinates. last_ is the clock mark that TakeRealDelta and PaceTo
 * share.
 */
#include "desktop/Window.h"

#include <cstdlib>
#include <cstring>

#include "desktop/SdlLibrary.h"

#include <algorithm>
#include <iostream>

#include "desktop/AudioBackendSdl.h"
#include "desktop/BackKey.h"
#include "desktop/DesktopHost.h"
#include "desktop/Renderer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"

namespace desktop {

namespace {

// The engine counts 0 left, 1 right, 2 middle, while SDL has the middle button before the right
// one; -1 makes FeedInput ignore the side buttons.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// The mouse plays the part of one finger: the left button presses it, moving while pressed drags it; the
// wheel with Ctrl held pinches with two more.
void FeedInput(const SDL_Event& e, const Renderer& drawer, bool& fingerDown, WheelPinch& pinch) {
    auto canvas = [&](int x, int y) {
        return drawer.OutputToCanvas(static_cast<float>(x), static_cast<float>(y));
    };
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        engine::Vector2 p = canvas(e.motion.x, e.motion.y);
        engine::Input::FeedMousePosition(p);
        if (fingerDown)
            engine::Input::FeedTouchMove(0, p);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        engine::Vector2 p = canvas(e.button.x, e.button.y);
        engine::Input::FeedMousePosition(p);
        int b = MouseButtonIndex(e.button.button);
        if (b >= 0)
            engine::Input::FeedMouseButton(b, down);
        // The left button is also finger 0. Touches go out only when fingerDown changes, so a
        // release whose press was cancelled by the loss of focus does not end the touch a second
        // time.
        if (b == 0) {
            if (down && !fingerDown)
                engine::Input::FeedTouchDown(0, p);
            else if (!down && fingerDown)
                engine::Input::FeedTouchUp(0, p);
            fingerDown = down;
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        float notches =
            static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        if (!pinch.Wheel(notches, canvas(mx, my), ctrl, fingerDown))
            engine::Input::FeedMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
    }
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
            pinch.End();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A press that began before the focus left never ends otherwise.
            if (fingerDown)
                engine::Input::FeedTouchCancel(0);
            fingerDown = false;
            pinch.End();
            // The real release may go to another window, so the button is let go here; otherwise
            // the game would take it as still held.
            engine::Input::FeedMouseButton(0, false);
        }
        break;
    default:
        break;
    }
}

} // namespace

GameWindow::GameWindow(const Options& options) : options_(options) {
    std::string missing;
    if (!sdl::LoadVideo(missing)) {
        error_ = "cannot open a window: " + missing;
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot open a window (") + SDL_GetError() +
                 "); use --headless to play without one, or --screenshot FILE to draw a picture";
        return;
    }
    sdlStarted_ = true;
    // With no display SDL falls back to a driver that shows nothing; a game nobody can see is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver that shows nothing is refused only when SDL picked it by itself;
    // SDL_VIDEODRIVER=dummy in the environment asks for it and is accepted.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        error_ = "cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set); use "
                 "--headless to play without one, or --screenshot FILE to draw a picture";
        return;
    }
    // Scaled pictures are filtered rather than blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch screens already send mouse events; the game is fed from those alone.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow("Castle Defence", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.windowWidth, options.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("cannot create the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // When no accelerated renderer can be made, drawing falls back to software, here without
    // asking for vsync.
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    // Sound plays through the device when there is one; otherwise the game stays silent (one log line).
    AudioBackendSdl::InstallDefault();
    drawer_ = std::make_unique<Renderer>(renderer_);
    drawer_->InstallUiServices();
    textInput_ = std::make_unique<TextInput>();
    last_ = SDL_GetPerformanceCounter();
}

// Undoes the constructor and copes with one that stopped halfway, since the steps check what was
// made. drawer_ goes before the renderer_ it was built on, and the renderer before its window.
GameWindow::~GameWindow() {
    textInput_.reset();
    engine::Input::Reset();
    drawer_.reset();
    if (renderer_) {
        // The device goes before SDL does; anything still playing falls back to silence.
        engine::AudioBackend::Install(std::make_unique<engine::SilentAudioBackend>());
        SDL_DestroyRenderer(renderer_);
    }
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdlStarted_)
        SDL_Quit();
}

bool GameWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    // Comes before polling, so the notches saved last frame reach the game even when no new event
    // arrives.
    pinch_.BeginFrame();
    // The text field is asked before the shortcuts, so a space or a d typed into it does not pause
    // or speed up the game. Key repeats are left out, so holding a key toggles once.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            open = false;
        else if (textInput_ && textInput_->Feed(e))
            continue;
        else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE)
            open = RunBackAction();
        else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_SPACE)
            speedKeys_.TogglePause();
        else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_d)
            speedKeys_.ToggleDoubleSpeed();
        else
            FeedInput(e, *drawer_, fingerDown_, pinch_);
    }
    if (textInput_)
        textInput_->Sync();
    return open;
}

void GameWindow::Present(engine::World& world) {
    drawer_->DrawFrame(world);
    SDL_RenderPresent(renderer_);
}

float GameWindow::TakeRealDelta() {
    Uint64 now = SDL_GetPerformanceCounter();
    // Counter ticks over ticks per second: 16,000 ticks at 1,000,000 a second make 0.016 s.
    // Dividing in double keeps digits that a float would lose for a large tick count.
    float delta = static_cast<float>((now - last_) / static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ = now;
    return delta;
}

// Sleeps for what is left of the frame since last_: with 0.025 s wanted and 0.005 s spent, 20 ms.
// Fractions of a millisecond are cut off, and a frame already over its time does not wait.
void GameWindow::PaceTo(float frameSeconds) {
    Uint64 now = SDL_GetPerformanceCounter();
    double spent = (now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < frameSeconds)
        SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
    last_ = SDL_GetPerformanceCounter();
}

int RunWindow(engine::World& world, const Options& options, std::function<bool(engine::World&)> afterFrame) {
    GameWindow window(options);
    if (!window.ok()) {
        std::cerr << "castle-defence: " << window.error() << "\n";
        return 1;
    }
    while (!world.quitRequested()) {
        if (!window.PumpEvents())
            break;
        // After a long stall the game moves on by kMaxFrameDelta at most; the rest of the time is
        // dropped, because last_ has already moved to now.
        world.Step(std::min(window.TakeRealDelta(), engine::World::kMaxFrameDelta));
        ShowPendingToasts();
        if (afterFrame && !afterFrame(world))
            break;
        // Measured in the engine's time, not on the clock; the frame that reaches the limit is
        // stepped but not shown.
        if (options.seconds && engine::Time::time() >= *options.seconds)
            break;
        window.Present(world);
    }
    return 0;
}

} // namespace desktop

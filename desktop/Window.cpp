#include "desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "desktop/AudioBackendSdl.h"
#include "desktop/Renderer.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"

namespace desktop {

namespace {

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

// The mouse plays the part of one finger: the left button presses it, moving while pressed drags it.
void FeedInput(const SDL_Event& e, const Renderer& drawer, bool& fingerDown) {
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
        if (b == 0) {
            if (down && !fingerDown)
                engine::Input::FeedTouchDown(0, p);
            else if (!down && fingerDown)
                engine::Input::FeedTouchUp(0, p);
            fingerDown = down;
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        engine::Input::FeedMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A press that began before the focus left never ends otherwise.
            if (fingerDown)
                engine::Input::FeedTouchCancel(0);
            fingerDown = false;
            engine::Input::FeedMouseButton(0, false);
        }
        break;
    default:
        break;
    }
}

} // namespace

int RunWindow(engine::World& world, const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "castle-defence: cannot open a window (" << SDL_GetError()
                  << "); use --headless to play without one, or --screenshot FILE to draw a picture\n";
        return 1;
    }
    // Scaled pictures are filtered rather than blocky.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch screens already send mouse events; the game is fed from those alone.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_Window* window = SDL_CreateWindow("Castle Defence", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "castle-defence: cannot create the window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::cerr << "castle-defence: cannot draw in the window: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    // Sound plays through the device when there is one; otherwise the game stays silent (one log line).
    AudioBackendSdl::InstallDefault();

    int code = 0;
    {
        Renderer drawer(renderer);
        drawer.InstallUiServices();
        bool fingerDown = false;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool running = true;
        while (running && !world.quitRequested()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT)
                    running = false;
                else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
                    running = false;
                else
                    FeedInput(e, drawer, fingerDown);
            }
            Uint64 now = SDL_GetPerformanceCounter();
            float delta = static_cast<float>((now - last) / freq);
            last = now;
            world.Step(std::min(delta, engine::World::kMaxFrameDelta));
            if (options.seconds && engine::Time::time() >= *options.seconds)
                running = false;

            drawer.DrawFrame(world);
            SDL_RenderPresent(renderer);
        }
        engine::Input::Reset();
    }

    // The device goes before SDL does; anything still playing falls back to silence.
    engine::AudioBackend::Install(std::make_unique<engine::SilentAudioBackend>());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

} // namespace desktop

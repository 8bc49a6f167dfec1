#include "desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "desktop/AudioBackendSdl.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace desktop {

namespace {
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
} // namespace

int RunWindow(engine::World& world, const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "castle-defence: cannot open a window (" << SDL_GetError()
                  << "); use --headless to play without one\n";
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Castle Defence", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kDefaultWidth, kDefaultHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::cerr << "castle-defence: cannot create the window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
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
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float delta = static_cast<float>((now - last) / freq);
        last = now;
        world.Step(std::min(delta, engine::World::kMaxFrameDelta));
        if (options.seconds && engine::Time::time() >= *options.seconds)
            running = false;

        SDL_SetRenderDrawColor(renderer, 46, 62, 44, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }

    // The device goes before SDL does; anything still playing falls back to silence.
    engine::AudioBackend::Install(std::make_unique<engine::SilentAudioBackend>());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace desktop

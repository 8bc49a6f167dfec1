#include "game/app/Boot.h"

#include "engine/core/World.h"
#include "game/app/ApplicationStart.h"
#include "game/app/Launcher.h"

namespace Boot {

void CreateStartScene(engine::World& world) {
    engine::Scene* start = world.CreateScene("Start");
    world.SetActiveScene(start);
    // Creation order is the start-up order: logging goes off before the launcher runs.
    world.CreateGameObject("ApplicationStart", start)->AddComponent<ApplicationStart>();
    world.CreateGameObject("Launcher", start)->AddComponent<Launcher>();
}

} // namespace Boot

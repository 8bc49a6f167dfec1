#include "game/app/Boot.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/SceneTemplates.h"
#include "engine/template/Template.h"
#include "game/app/ApplicationStart.h"
#include "game/app/DontDestroyLoader.h"
#include "game/app/Launcher.h"

bool AppComponentsRegistered();

namespace Boot {

void CreateStartScene(engine::World& world) {
    (void)AppComponentsRegistered();
    engine::InstallTemplateScenes(world);
    if (engine::Template::Load(kStartScene)) {
        // Loading it runs the start-up order, which goes on to the main scene at once.
        world.LoadScene(kStartScene, engine::LoadSceneMode::Additive);
        return;
    }
    // Without its template the game still starts: the same objects, made here, in start-up order.
    engine::Log::Error("start scene template unusable (" + engine::Template::LastError() +
                       "); building it in code");
    engine::Scene* start = world.CreateScene("Start");
    world.SetActiveScene(start);
    world.CreateGameObject("ApplicationStart", start)->AddComponent<ApplicationStart>();
    auto* loader = world.CreateGameObject("DontDestroyLoader", start)->AddComponent<DontDestroyLoader>();
    (void)loader;
    world.CreateGameObject("Launcher", start)->AddComponent<Launcher>();
}

} // namespace Boot

// The application frame's behaviours, as the start scene and the run-long templates name them.
#include "engine/template/TypeRegistry.h"
#include "game/app/ApplicationStart.h"
#include "game/app/Launcher.h"
#include "game/app/SceneMag.h"
#include "game/app/TimerMono.h"

namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<ApplicationStart>("ApplicationStart");
    engine::RegisterComponent<Launcher>("Launcher");
    engine::RegisterComponent<Tessel::Scene::SceneMag>("SceneMag");
    engine::RegisterComponent<TimerMono>("TimerMono");
    return true;
}();

} // namespace

void TimerMono::Reflect(engine::TypeBuilder<TimerMono>& t) {
    t.Field("useTimeScale", &TimerMono::useTimeScale);
}

// Referenced from the boot code so this file's registrations are always linked in.
bool AppComponentsRegistered() {
    return kRegistered;
}

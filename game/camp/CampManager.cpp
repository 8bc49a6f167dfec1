/*
 * Places one backdrop template beside the manager when the camp starts, picked by the currently
 * selected level.
 */
#include "game/camp/CampManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "game/player/LevelManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CampManager>("CampManager"), true);
}

void CampManager::Reflect(engine::TypeBuilder<CampManager>& t) {
    (void)kRegistered;
    t.Field("scene", &CampManager::scene);
}

// Both ends of each range belong to it: level 50 gives 1, 51 gives 2, and 81 falls through to 0.
int CampManager::BackdropIndex(int level) {
    if (level >= 31 && level <= 50)
        return 1;
    if (level >= 51 && level <= 80)
        return 2;
    return 0;
}

void CampManager::Start() {
    const size_t index = static_cast<size_t>(BackdropIndex(LevelManager::currentSelectLevel));
    // An index past the end of the list counts as no backdrop: level 60 gives index 2, so a list
    // of two ends in the warning, which counts from 1 and names backdrop 3.
    std::shared_ptr<const engine::Template> backdrop = index < scene.size() ? scene[index].Get() : nullptr;
    if (!backdrop) {
        engine::Log::Warn("the camp has no backdrop " + std::to_string(index + 1));
        return;
    }
    backdrop->Instantiate(transform()->parent());
}

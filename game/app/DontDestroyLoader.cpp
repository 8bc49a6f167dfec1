/*
 * Copies the listed prefabs into objects that survive scene loads, on the first Awake only; the
 * static flag turns later loaders away.
 */
#include "game/app/DontDestroyLoader.h"

#include "engine/core/World.h"
#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<DontDestroyLoader>("DontDestroyLoader"), true);
}

void DontDestroyLoader::Reflect(engine::TypeBuilder<DontDestroyLoader>& t) {
    t.Field("prefabs", &DontDestroyLoader::prefabs);
}

void DontDestroyLoader::Awake() {
    (void)kRegistered;
    if (isLoaded)
        return;
    // Set before any copy is made, so a loader awakened by Instantiate cannot start the loop
    // again.
    isLoaded = true;
    for (const auto& ref : prefabs) {
        if (ref.empty())
            continue;
        auto original = ref.Get();
        if (!original)
            continue;
        engine::GameObject* copy = original->Instantiate();
        if (!copy)
            continue;
        copy->SetName(original->name()); // the template's own name, without the copy suffix
        engine::DontDestroyOnLoad(copy);
    }
}

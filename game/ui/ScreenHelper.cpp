/*
 * Chooses between width and height matching for canvas scalers from the screen's aspect ratio,
 * which IsPad works out once and HighlyAdapted applies.
 */
#include "game/ui/ScreenHelper.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"

bool ScreenHelper::IsPad() {
    if (!isPad) {
        const float height = static_cast<float>(engine::Screen::height());
        // 1536 by 2048 gives 0.75, a tablet; 1080 by 1920 gives 0.5625, a phone. A height of 0
        // yields 0 instead of a division by zero.
        const float aspect = height > 0 ? static_cast<float>(engine::Screen::width()) / height : 0;
        isPad = aspect > kPadAspect;
    }
    return *isPad;
}

void ScreenHelper::HighlyAdapted(engine::Component* component) {
    if (!component)
        return;
    std::vector<engine::CanvasScaler*> scalers;
    if (auto* own = component->GetComponentInParent<engine::CanvasScaler>()) {
        scalers.push_back(own);
    } else if (engine::World* world = engine::World::Current()) {
        // Looks at the root objects themselves and not their children, so a scaler deeper down
        // keeps its setting.
        if (engine::Scene* scene = world->activeScene())
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (auto* scaler = root->GetComponent<engine::CanvasScaler>())
                    scalers.push_back(scaler);
    }
    const float match = IsPad() ? 1.0f : 0.0f;
    for (engine::CanvasScaler* scaler : scalers)
        scaler->SetMatchWidthOrHeight(match);
}

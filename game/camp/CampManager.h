#pragma once
#include <vector>

#include "engine/template/TemplateRef.h"

#include "game/app/MonoSingleton.h"

namespace engine {
template <typename C> class TypeBuilder;
} // namespace engine

// Chooses the camp's backdrop by the level being played: the scenery changes as the player advances.
class CampManager : public MonoSingleton<CampManager> {
public:
    static void Reflect(engine::TypeBuilder<CampManager>& t);

    // The three backdrops, set in the scene: levels 1-30, 31-50, 51-80; above 80 the first again.
    std::vector<engine::TemplateRef> scene;

    void Start() override;
    // Which backdrop (0, 1 or 2) a level shows.
    static int BackdropIndex(int level);
};

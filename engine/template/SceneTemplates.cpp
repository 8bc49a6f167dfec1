/*
 * Registers a scene builder that loads the template at the requested path and builds its objects
 * into the scene under their own names.
 */
#include "engine/template/SceneTemplates.h"

#include "engine/core/World.h"
#include "engine/template/Template.h"

namespace engine {

void InstallTemplateScenes(World& world) {
    world.SetSceneBuilder([](Scene& scene, const std::string& path) {
        auto t = Template::Load(path);
        if (!t)
            return false;
        t->InstantiateInto(&scene);
        return true;
    });
}

} // namespace engine

/*
 * Finds a scene's roots by scanning the world's whole object list on each call, so asking for the
 * count costs as much as the list.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (!world_)
        return roots;
    for (const auto& o : world_->objects())
        if (o->scene() == this && !o->transform()->parent() && !o->IsDestroying())
            roots.push_back(o.get());
    return roots;
}

int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

} // namespace engine

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/template/TemplateRef.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// Makes the objects that live for the whole run (once per process, however often its scene loads).
class DontDestroyLoader : public engine::Behaviour {
public:
    std::vector<engine::TemplateRef> prefabs;
    static inline bool isLoaded = false;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<DontDestroyLoader>& t);
};

#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/app/MonoSingleton.h"

namespace engine {
template <typename C> class TypeBuilder;
}
class CitizenBase;

// The town's idle wanderers: each walks to a random one of the wander points, idles there for 3 s and
// walks on. They never deliver coins.
class CitizenMagr : public MonoSingleton<CitizenMagr> {
public:
    static void Reflect(engine::TypeBuilder<CitizenMagr>& t);

    static constexpr float kIdleTime = 3;

    // The wander points (editor).
    std::vector<engine::Ref<engine::Transform>> targets;
    // The figures among the manager's children.
    std::vector<engine::Ref<CitizenBase>> citizens;
    std::vector<engine::Vector3> forwardList;

    void Awake() override;
    void Start() override;
    // A wanderer reached a point: it stops and idles, then picks another.
    void Next(CitizenBase* citizen, int curIndex);
};

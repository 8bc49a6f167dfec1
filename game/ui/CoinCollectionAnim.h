#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

namespace engine {
class SpriteRenderer;
class Transform;
template <typename C> class TypeBuilder;
} // namespace engine

// Optional callbacks of one burst of coins.
struct CoinCallBack {
    // The first coin arrived.
    std::function<void()> onBegin;
    // Any coin arrived (always 0).
    std::function<void(int)> onAny;
    // The last coin arrived.
    std::function<void()> onComplete;
};

// One coin (or gem) of a burst that pops out, wobbles and flies to the currency counter.
class CoinCollectionAnim : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CoinCollectionAnim>& t);

    static constexpr int maxCount = 15;
    static constexpr int minCount = 1;
    static constexpr int DefaultSortingOrder = 12;
    static constexpr const char* kCoinTemplate = "Prefabs/UI/CoinCollection";
    static constexpr const char* kGemTemplate = "Prefabs/UI/GemCollection";
    static constexpr float kSpawnInterval = 0.1f;

    engine::Ref<engine::SpriteRenderer> _coinSprite;
    engine::Sequence sequence;
    // Where in the burst this coin flies: coins of one index start and land together.
    int positionIndex = 0;

    // Plays a burst of up to maxCount coins from `from` to `to` under parent; a burst of less than minCount
    // coins shows nothing. Returns the burst's spawning sequence.
    static engine::Sequence Show(bool isCoin, engine::Transform* parent, int totalCount, engine::Vector3 from,
                                 engine::Vector3 to, std::shared_ptr<CoinCallBack> coinCallBack = nullptr);

    // Flies this coin; onArrive runs when it lands, just before the coin goes away.
    void Fly(int k, engine::Vector3 from, engine::Vector3 to, std::function<void()> onArrive);

    void OnDestroy() override;
};

/*
 * Plays a burst of coins or gems flying to a target. Show builds a sequence that spawns one object
 * every 0.1 s and calls Fly on it; Fly builds that coin's own sequence of pop, wobble and flight.
 * When a coin lands it reports to a BurstState shared by the whole burst, which runs the caller's
 * callbacks, and then destroys itself.
 */
#include "game/ui/CoinCollectionAnim.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<CoinCollectionAnim>("CoinCollectionAnim"), true);

float RandomSign() {
    return engine::Random::value() < 0.5f ? -1.0f : 1.0f;
}

// How many coins of the burst have landed, shared by the coins' arrivals.
struct BurstState {
    int count = 0;
    int arrived = 0;
    std::shared_ptr<CoinCallBack> callbacks;

    // On the last coin onComplete runs before onAny, so onAny is the final call of a burst.
    void Arrive() {
        ++arrived;
        if (CoinCallBack* cb = callbacks.get()) {
            if (arrived == 1) {
                if (cb->onBegin)
                    cb->onBegin();
            }
            // A burst of one coin is complete with its first arrival too.
            if (arrived == count && cb->onComplete)
                cb->onComplete();
            if (cb->onAny)
                cb->onAny(0);
        }
    }
};

} // namespace

void CoinCollectionAnim::Reflect(engine::TypeBuilder<CoinCollectionAnim>& t) {
    (void)kRegistered;
    t.Field("_coinSprite", &CoinCollectionAnim::_coinSprite);
}

engine::Sequence CoinCollectionAnim::Show(bool isCoin, engine::Transform* parent, int totalCount,
                                          engine::Vector3 from, engine::Vector3 to,
                                          std::shared_ptr<CoinCallBack> coinCallBack) {
    // A request for 40 gives 15 coins; zero or less returns an empty sequence and runs none of the
    // callbacks.
    const int count = std::min(maxCount, totalCount);
    if (count < minCount)
        return {};
    // Shared because the coins land long after Show has returned; the callbacks' copies keep it
    // alive.
    auto state = std::make_shared<BurstState>();
    state->count = count;
    state->callbacks = std::move(coinCallBack);
    // Splits the burst into groups by i / group: 15 coins give groups of 5 with indices 0 to 2.
    // Two coins would give a group size of 0, so the lower bound of 1 prevents a division by zero.
    const int group = std::max(1, count / 3);
    engine::Ref<engine::Transform> holder(parent);
    // An empty holder alone cannot tell a burst started without a parent from one whose parent has
    // since been destroyed.
    const bool hasParent = parent != nullptr;

    engine::Sequence burst = engine::Sequence::Create();
    for (int i = 0; i < count; ++i) {
        burst.InsertCallback(static_cast<float>(i) * kSpawnInterval, [=] {
            // A burst whose parent went away spawns nothing more.
            if (hasParent && !holder)
                return;
            engine::Vector3 start = from + engine::Vector3(engine::Random::Range(-1.0f, 1.0f),
                                                           engine::Random::Range(-0.25f, 0.25f), 0);
            start.z = 0;
            engine::GameObject* go = engine::Instantiate(isCoin ? kCoinTemplate : kGemTemplate, holder.get());
            if (!go)
                return;
            go->transform()->SetPosition(start);
            auto* coin = go->GetComponent<CoinCollectionAnim>();
            if (!coin) {
                engine::Destroy(go);
                return;
            }
            coin->Fly(i / group, from, to, [state] { state->Arrive(); });
        });
    }
    if (parent)
        burst.SetLink(parent->gameObject());
    return burst;
}

void CoinCollectionAnim::Fly(int k, engine::Vector3 from, engine::Vector3 to,
                             std::function<void()> onArrive) {
    positionIndex = k;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        r->SetSortingLayerName("UI");
        r->SetSortingOrder(DefaultSortingOrder);
    }
    engine::SpriteRenderer* sprite = _coinSprite.get();
    if (!sprite)
        sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!sprite) {
        // Nothing to fly: count the coin as landed so the burst still completes.
        if (onArrive)
            onArrive();
        engine::Destroy(gameObject());
        return;
    }
    engine::Transform* t = sprite->transform();
    engine::Ref<engine::Animator> animator(sprite->gameObject()->GetComponent<engine::Animator>());
    // Spins the animation at four times its speed; a tween below eases it back to 1.
    if (engine::Animator* a = animator.get())
        a->SetSpeed(4);
    t->SetPosition(
        {from.x + engine::Random::Range(-0.1f, 0.1f), from.y + 1 + engine::Random::Range(-0.1f, 0.1f), 100});
    // Starts from nothing so that the scale tween makes the coin pop out.
    t->SetLocalScale(engine::Vector3::zero());

    const float kf = static_cast<float>(k);
    // Random sign times a positive range keeps the drift at least 0.2 sideways and 0.1 up or down,
    // so no coin hangs still.
    engine::Vector3 wobble(RandomSign() * engine::Random::Range(0.2f, 1.2f),
                           RandomSign() * engine::Random::Range(0.1f, 0.5f), 0);
    engine::Ref<CoinCollectionAnim> self(this);

    // Ends an earlier flight, which would otherwise move the same sprite.
    sequence.Kill();
    sequence = engine::Sequence::Create();
    // Times count from this coin's own spawn. For k = 2 the pop starts at 0.085 s, the wobble runs
    // from 0.385 to 0.885 s and the flight from 0.97 to 1.47 s.
    sequence.Insert(kf * 0.0425f, engine::Tween::Scale(t, 0.45f, 0.5f));
    engine::Ref<engine::SpriteRenderer> spriteRef(sprite);
    sequence.Insert(kf * 0.0425f,
                    engine::Tween::To([spriteRef] { return spriteRef ? spriteRef->color().a : 1.0f; },
                                      [spriteRef](float a) {
                                          if (engine::SpriteRenderer* r = spriteRef.get()) {
                                              engine::Color c = r->color();
                                              c.a = a;
                                              r->SetColor(c);
                                          }
                                      },
                                      1.0f, 0.7f, sprite));
    sequence.Insert(kf * 0.085f, engine::Tween::To([animator] { return animator ? animator->speed() : 1.0f; },
                                                   [animator](float s) {
                                                       if (engine::Animator* a = animator.get())
                                                           a->SetSpeed(s);
                                                   },
                                                   1.0f, 1.0f, animator.get()));
    sequence.Insert(kf * 0.0425f + 0.3f,
                    engine::Tween::LocalMove(t, wobble, 0.5f).SetRelative().SetEase(engine::Ease::Linear));
    // The wobble ends at kf * 0.0425 + 0.8, never later than this start, so the two moves do not
    // overlap. Each higher index lands one unit further up.
    sequence.Insert(kf * 0.085f + 0.8f, engine::Tween::Move(t, to + engine::Vector3(0, kf, 0), 0.5f));
    // Timed to the end of the 0.5 s flight; keep the two in step when changing either.
    sequence.InsertCallback(kf * 0.085f + 1.3f, [self, onArrive = std::move(onArrive)] {
        if (onArrive)
            onArrive();
        // The whole coin goes, not only its sprite, so a burst leaves nothing behind.
        if (CoinCollectionAnim* c = self.get())
            engine::Destroy(c->gameObject());
    });
    sequence.SetLink(gameObject());
}

void CoinCollectionAnim::OnDestroy() {
    // The tweens work on the coin's sprite, so they must not outlive it.
    sequence.Kill();
}

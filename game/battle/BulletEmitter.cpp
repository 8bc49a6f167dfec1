/*
 * Takes projectiles from a pool, sends them at a moving unit or a fixed point, and puts them back
 * when the flight ends. Both CreateBall overloads go through Take and then Launch, differing only
 * in the getter that tells the projectile where to fly. A flight ends through its end action,
 * which runs the hit action, or through a recycle call, which cancels it first.
 */
#include "game/battle/BulletEmitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/battle/Bullet.h"
#include "game/battle/SoldierBase.h"
#include "game/data/IDS.h"
#include "game/ui/ObjectPoolT.h"

using engine::Vector3;

namespace {
using BulletPool = Halden::ObjectPool<Bullet>;
// A shot at the wall lands one unit behind its attack point, on the walkway rather than on its face.
constexpr Vector3 kWallAimOffset{0, 0, 1};
} // namespace

BulletEmitter::BulletEmitter(std::string prefab, SoldierBase* soldier)
    : bulletPrefab(std::move(prefab)), _soldier(soldier), flights_(std::make_shared<Flights>()) {}

BulletEmitter::~BulletEmitter() = default;

std::vector<Bullet*> BulletEmitter::bullets() const {
    std::vector<Bullet*> out;
    for (const auto& ref : flights_->list)
        if (Bullet* b = ref.get())
            out.push_back(b);
    return out;
}

Bullet* BulletEmitter::Take(engine::Transform* parent, Vector3 launchPosition, Vector3 scale) {
    if (bulletPrefab.empty())
        return nullptr;
    Bullet* b = BulletPool::PopObject(bulletPrefab);
    // A null here may only mean the template is not registered yet, so it is added and popped once
    // more; one already registered is not added again.
    if (!b && !BulletPool::HasObjectPrefab(bulletPrefab)) {
        BulletPool::AddObjectPrefab(bulletPrefab, engine::TemplateRef(bulletPrefab));
        b = BulletPool::PopObject(bulletPrefab);
    }
    if (!b) {
        engine::Log::Error("projectile template \"" + bulletPrefab + "\" is missing or has no Bullet");
        return nullptr;
    }
    // Kept on the projectile because ReturnToPool is static and has no emitter to ask.
    b->poolName = bulletPrefab;
    flights_->list.emplace_back(b);
    // The world position is set after the parent: attaching with false keeps the local pose, so a
    // position set earlier would shift with the parent.
    b->transform()->SetParent(parent, false);
    b->transform()->SetLocalScale(scale);
    b->transform()->SetPosition(launchPosition);
    return b;
}

void BulletEmitter::Launch(Bullet* b, std::function<Vector3()> getter, float speed,
                           std::function<void(Bullet*)> hitAction) {
    std::weak_ptr<Flights> flights = flights_;
    engine::Ref<Bullet> ref(b);
    b->Init(std::move(getter), speed, [flights, ref, hitAction = std::move(hitAction)] {
        Bullet* bullet = ref.get();
        if (!bullet)
            return;
        // The hit action runs before the return, while the projectile is still where it landed.
        if (hitAction)
            hitAction(bullet);
        // With the emitter gone the lock fails: there is no list to tidy, but the projectile still
        // goes back to its pool.
        if (auto f = flights.lock())
            std::erase_if(f->list,
                          [bullet](const engine::Ref<Bullet>& r) { return !r || r.get() == bullet; });
        ReturnToPool(bullet);
    });
}

void BulletEmitter::CreateBall(Vector3 launchPosition, SoldierBase* target, engine::Transform* parent,
                               float speed, std::function<void(Bullet*)> hitAction, Vector3 scale) {
    Bullet* b = Take(parent, launchPosition, scale);
    if (!b)
        return;
    engine::Ref<SoldierBase> aimed(target);
    engine::Ref<SoldierBase> shooter = _soldier;
    Launch(
        b,
        [aimed, shooter]() -> Vector3 {
            // Either unit may be destroyed during the flight; the zero vector then tells the
            // projectile that its target is gone.
            SoldierBase* t = aimed.get();
            SoldierBase* s = shooter.get();
            if (!t || !s)
                return Vector3::zero();
            Vector3 p = t->AttackPos(s);
            if (IDS::Wall(t->soldierData.heroId))
                p += kWallAimOffset;
            return p;
        },
        speed, std::move(hitAction));
}

void BulletEmitter::CreateBall(Vector3 launchPosition, Vector3 targetPos, engine::Transform* parent,
                               float speed, std::function<void(Bullet*)> hitAction, Vector3 scale) {
    Bullet* b = Take(parent, launchPosition, scale);
    if (!b)
        return;
    Launch(
        b, [targetPos] { return targetPos; }, speed, std::move(hitAction));
}

void BulletEmitter::RecycleBullet(Bullet* bullet) {
    if (!bullet)
        return;
    std::erase_if(flights_->list, [bullet](const engine::Ref<Bullet>& r) { return !r || r.get() == bullet; });
    // Cancelling comes before the return, or an end action still waiting could hit and push the
    // same projectile a second time.
    bullet->Cancel();
    ReturnToPool(bullet);
}

void BulletEmitter::AutoRecycleAllBullet() {
    // The list is detached first, so the loop walks a copy that nothing else can change.
    auto list = std::move(flights_->list);
    flights_->list.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Bullet* b = it->get()) {
            b->Cancel();
            ReturnToPool(b);
        }
}

void BulletEmitter::ReturnToPool(Bullet* bullet) {
    if (!bullet || bullet->gameObject()->IsDestroying())
        return;
    BulletPool::PushObject(bullet->poolName, bullet);
}

void BulletEmitter::InstallFactory() {
    ShooterAnimHero::emitterFactory = [](const std::string& prefab, ShooterAnimHero* soldier) {
        return std::unique_ptr<IBulletEmitter>(std::make_unique<BulletEmitter>(prefab, soldier));
    };
}

/*
 * Runs an effect's life from Play, which resets the timer, through Update to Recycle, which hands
 * it to the pool callback or destroys it.
 */
#include "game/battle/BaseEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/template/TypeRegistry.h"

void BaseEffect::Reflect(engine::TypeBuilder<BaseEffect>& t) {
    t.Field("duration", &BaseEffect::duration).Field("isAutoRecycle", &BaseEffect::isAutoRecycle);
}

void BaseEffect::Play() {
    // Under a hidden parent the effect would be inactive and get no updates, so its timer could
    // never recycle it.
    if (engine::Transform* parent = transform()->parent())
        if (!parent->gameObject()->activeInHierarchy())
            transform()->SetParent(nullptr, true);
    recycleTimer = 0;
}

void BaseEffect::Update() {
    if (!isAutoRecycle)
        return;
    recycleTimer += engine::Time::deltaTime();
    if (recycleTimer >= duration)
        Recycle();
}

void BaseEffect::Recycle() {
    // Stopped first, so no tween keeps moving an object already back in the pool.
    mainTween.Kill();
    mainTween = {};
    if (recycleCallback)
        recycleCallback();
    else
        // Not taken from the cache: nothing would ever show it again.
        engine::Destroy(gameObject());
}

void BaseEffect::RecycleEffect() {
    StopAllCoroutines();
    Recycle();
}

void BaseEffect::SetScale(float scale) {
    // Zero marks a scale not yet taken; later calls start from the stored one, so 2 twice gives
    // double size, not fourfold.
    if (initScale == engine::Vector3::zero())
        initScale = transform()->localScale();
    transform()->SetLocalScale(initScale * scale);
}

/*
 * Runs an endless tween between the resting place saved in Awake and a point kRise above it.
 */
#include "game/ui/ShakeUp.h"

#include "engine/template/TypeRegistry.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<ShakeUp>("ShakeUp"), true);

} // namespace

void ShakeUp::Awake() {
    (void)kRegistered;
    origin_ = transform()->localPosition();
}

void ShakeUp::OnEnable() {
    tween_.Kill();
    // The target is measured from origin_, so repeated enabling does not make the object drift
    // upwards.
    tween_ = engine::Tween::LocalMoveY(transform(), origin_.y + kRise, kTime)
                 .SetEase(engine::Ease::OutSine)
                 .SetLoops(-1, engine::LoopType::Yoyo);
}

void ShakeUp::OnDisable() {
    tween_.Kill();
    // Back to rest, so the next swing does not start from midway.
    transform()->SetLocalPosition(origin_);
}

void ShakeUp::OnDestroy() {
    tween_.Kill();
}

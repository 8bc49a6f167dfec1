#include "game/ui/SwipeLight.h"

#include "engine/template/TypeRegistry.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<SwipeLight>("SwipeLight"), true);

} // namespace

void SwipeLight::RecordOrigin() {
    if (hasOrigin_)
        return;
    origin_ = transform()->localPosition();
    hasOrigin_ = true;
}

void SwipeLight::Start() {
    (void)kRegistered;
    RecordOrigin();
}

void SwipeLight::OnEnable() {
    // The first enabling comes before Start: the start point is taken here then, so the sweep does not run
    // from the parent's origin.
    RecordOrigin();
    tween_.Kill();
    transform()->SetLocalPosition(origin_);
    tween_ = engine::Tween::LocalMoveX(transform(), origin_.x + kDistance, kTime)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void SwipeLight::OnDisable() {
    tween_.Kill();
    if (hasOrigin_)
        transform()->SetLocalPosition(origin_);
}

void SwipeLight::OnDestroy() {
    tween_.Kill();
}

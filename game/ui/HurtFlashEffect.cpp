/*
 * Blinks a sprite by running a routine that switches the fill phase between 1 and 0 in the
 * property block, while Apply turns that phase into a sprite colour. The sprite's own colour is
 * saved at the first tinted step and given back when the phase drops to 0 or the behaviour is
 * disabled. With a renderer that is not a sprite the routine still runs, but Apply changes nothing
 * on it.
 */
#include "game/ui/HurtFlashEffect.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/TypeRegistry.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<HurtFlashEffect>("HurtFlashEffect"), true);

} // namespace

void HurtFlashEffect::Reflect(engine::TypeBuilder<HurtFlashEffect>& t) {
    (void)kRegistered;
    t.Field("flashCount", &HurtFlashEffect::flashCount)
        .Field("flashColor", &HurtFlashEffect::flashColor)
        .Field("interval", &HurtFlashEffect::interval)
        .Field("fillPhaseProperty", &HurtFlashEffect::fillPhaseProperty)
        .Field("fillColorProperty", &HurtFlashEffect::fillColorProperty)
        .Field("meshRenderer", &HurtFlashEffect::meshRenderer);
}

void HurtFlashEffect::Awake() {
    if (!meshRenderer)
        meshRenderer = gameObject()->GetComponentInChildren<engine::Renderer>(true);
}

// The handle is not cleared when the routine ends, so the world is asked whether it still runs.
bool HurtFlashEffect::Flashing() const {
    engine::World* w = gameObject()->world();
    return routine_ && w && w->routines().IsRunning(routine_);
}

void HurtFlashEffect::Flash() {
    if (flashCount < 0)
        flashCount = DefaultFlashCount;
    // A new hit restarts the flash rather than running two that fight over the colour.
    if (routine_)
        StopCoroutine(routine_);
    if (!isActiveAndEnabled())
        return;
    routine_ = StartCoroutine(FlashRoutine());
}

engine::Routine HurtFlashEffect::FlashRoutine() {
    // With the defaults this asks for 3 rounds of two 1/60 s waits, 0.1 s in total.
    for (int i = 0; i < flashCount; ++i) {
        mpb.SetColor(fillColorProperty, flashColor);
        mpb.SetFloat(fillPhaseProperty, 1);
        Apply();
        co_await engine::WaitForSeconds{interval};
        mpb.SetFloat(fillPhaseProperty, 0);
        Apply();
        co_await engine::WaitForSeconds{interval};
    }
}

void HurtFlashEffect::OnDisable() {
    // The routine stops with the behaviour; a figure left mid-flash must not stay white.
    mpb.SetFloat(fillPhaseProperty, 0);
    RestoreColour();
}

void HurtFlashEffect::RestoreColour() {
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(meshRenderer.get());
    if (sprite && hasBase_)
        sprite->SetColor(baseColor_);
    hasBase_ = false;
}

void HurtFlashEffect::Apply() {
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(meshRenderer.get());
    if (!sprite)
        return;
    const float phase = mpb.GetFloat(fillPhaseProperty);
    if (phase <= 0) {
        RestoreColour();
        return;
    }
    // Saved once per tint. When Flash restarts mid-flash the sprite still shows the tint, and
    // reading it again would make the tint the colour to go back to.
    if (!hasBase_) {
        baseColor_ = sprite->color();
        hasBase_ = true;
    }
    const engine::Color fill = mpb.GetColor(fillColorProperty);
    engine::Color c = baseColor_;
    // Base red 0.2, fill red 1 and phase 0.5 give 0.2 + 0.8 * 0.5 = 0.6. Alpha stays that of the
    // base.
    c.r += (fill.r - c.r) * phase;
    c.g += (fill.g - c.g) * phase;
    c.b += (fill.b - c.b) * phase;
    sprite->SetColor(c);
}

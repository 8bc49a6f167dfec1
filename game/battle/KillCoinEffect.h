#pragma once
#include "game/battle/BaseEffect.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
} // namespace engine

// The floating reward over a killed enemy: "+coins" beside a coin, rising and fading out.
class KillCoinEffect : public BaseEffect {
public:
    static constexpr float RISE = 0.5f;
    static constexpr float RISE_TIME = 1.2f;
    static constexpr float TEXT_FADE_TIME = 1.5f;
    static constexpr float COIN_FADE_TIME = 0.8f;

    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // Its own position, and the text's and the coin's local positions at creation.
    engine::Vector3 originPos{};
    engine::Vector3 originPos2{};
    engine::Vector3 originPos3{};

    void Awake() override;
    // The text reads "+coin".
    void SetData(int coin, engine::Vector3 targetPos);
    // Rises and fades; recycles when the coin has faded out.
    void Play() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<KillCoinEffect>& t);

private:
    bool fadedOut_ = false;
};

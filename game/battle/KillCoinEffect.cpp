/*
 * Animates a "+coins" text and a coin sprite with one tween sequence and then recycles the whole
 * effect. Awake records where both parts rest, SetData fills in the text, and Play rewinds the
 * parts and starts the sequence. The end of the coin's fade only sets fadedOut_, and the next
 * Update turns that flag into the Recycle call.
 */
#include "game/battle/KillCoinEffect.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"

using engine::Tween;

void KillCoinEffect::Reflect(engine::TypeBuilder<KillCoinEffect>& t) {
    t.Base<BaseEffect>()
        .Field("textMesh", &KillCoinEffect::textMesh)
        .Field("spriteRenderer", &KillCoinEffect::spriteRenderer);
}

// Play writes these rest positions back before each run, so a replayed effect doesn't start from
// where the last rise left it.
void KillCoinEffect::Awake() {
    if (engine::TextMesh* t = textMesh.get())
        originPos2 = t->transform()->localPosition();
    if (engine::SpriteRenderer* s = spriteRenderer.get())
        originPos3 = s->transform()->localPosition();
}

void KillCoinEffect::SetData(int coin, engine::Vector3 /*targetPos*/) {
    if (engine::TextMesh* t = textMesh.get())
        t->SetText("+" + std::to_string(coin));
    originPos = transform()->position();
}

void KillCoinEffect::Play() {
    BaseEffect::Play();
    fadedOut_ = false;
    // The earlier sequence must stop first, or two sequences would move and fade the same parts at
    // once.
    mainTween.Kill();
    mainTween = engine::Sequence::Create();
    mainTween.SetLink(gameObject());
    if (engine::TextMesh* t = textMesh.get()) {
        engine::Color c = t->color();
        c.a = 1;
        t->SetColor(c);
        t->transform()->SetLocalPosition(originPos2);
        engine::Ref<engine::TextMesh> text(t);
        mainTween.Insert(
            0,
            Tween::LocalMoveY(t->transform(), originPos2.y + RISE, RISE_TIME).SetEase(engine::Ease::Linear));
        // The setter reads the colour again on each step and replaces just the alpha, so a tint
        // changed during the fade is kept.
        mainTween.Insert(0, Tween::ToFloat([text] { return text ? text->color().a : 0.0f; },
                                           [text](float a) {
                                               if (engine::TextMesh* m = text.get()) {
                                                   engine::Color col = m->color();
                                                   col.a = a;
                                                   m->SetColor(col);
                                               }
                                           },
                                           0, TEXT_FADE_TIME));
    }
    if (engine::SpriteRenderer* s = spriteRenderer.get()) {
        engine::Color c = s->color();
        c.a = 1;
        s->SetColor(c);
        s->transform()->SetLocalPosition(originPos3);
        engine::Ref<engine::SpriteRenderer> coinSprite(s);
        engine::Ref<KillCoinEffect> self(this);
        mainTween.Insert(
            0,
            Tween::LocalMoveY(s->transform(), originPos3.y + RISE, RISE_TIME).SetEase(engine::Ease::Linear));
        // This fade decides how long the effect lives: it ends at 0.8 s, when the linear rise has
        // covered 0.8 / 1.2 of 0.5, about 0.33, and the longer text fade is still running. InBack
        // first moves away from its goal, so the alpha goes slightly above 1 before it falls.
        mainTween.Insert(0, Tween::ToFloat([coinSprite] { return coinSprite ? coinSprite->color().a : 0.0f; },
                                           [coinSprite](float a) {
                                               if (engine::SpriteRenderer* r = coinSprite.get()) {
                                                   engine::Color col = r->color();
                                                   col.a = a;
                                                   r->SetColor(col);
                                               }
                                           },
                                           0, COIN_FADE_TIME)
                                .SetEase(engine::Ease::InBack)
                                .OnComplete([self] {
                                    // Recycled from the next frame step, not from inside the tween that ends.
                                    if (KillCoinEffect* e = self.get())
                                        e->fadedOut_ = true;
                                }));
    }
}

void KillCoinEffect::Update() {
    if (fadedOut_) {
        // Cleared before recycling so that one finished fade asks for one Recycle.
        fadedOut_ = false;
        Recycle();
        return;
    }
    BaseEffect::Update();
}

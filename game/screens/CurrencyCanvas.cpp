/*
 * Keeps a text in step with the player's diamonds or coins, as isGem chooses. Start writes the
 * balance and subscribes to the matching change event; each event rereads the balance and either
 * writes it at once or counts towards it. curAmount holds the number on display, so during a count
 * it can differ from the real balance. OnDestroy stops the counts and drops the subscription.
 */
#include "game/screens/CurrencyCanvas.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/player/CurrencyManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CurrencyCanvas>("CurrencyCanvas"), true);
} // namespace

void CurrencyCanvas::Reflect(engine::TypeBuilder<CurrencyCanvas>& t) {
    (void)kRegistered;
    t.Field("uiText", &CurrencyCanvas::uiText)
        .Field("isGem", &CurrencyCanvas::isGem)
        .Field("isAnim", &CurrencyCanvas::isAnim);
}

void CurrencyCanvas::Start() {
    curAmount = Held();
    Write(curAmount);
    CurrencyManager& currency = CurrencyManager::Instance();
    (isGem ? currency.EvtGemChange : currency.EvtMoneyChange)
        .Subscribe(this, &CurrencyCanvas::OnCurrencyChanged);
    // Remembered so that OnDestroy unsubscribes only if Start ran.
    subscribed_ = true;
}

void CurrencyCanvas::OnDestroy() {
    engine::Tween::KillTweensOf(this);
    if (subscribed_) {
        // The event is picked by isGem again, so the flag must not change after Start or the wrong
        // event would be unsubscribed.
        CurrencyManager& currency = CurrencyManager::Instance();
        (isGem ? currency.EvtGemChange : currency.EvtMoneyChange)
            .Unsubscribe(this, &CurrencyCanvas::OnCurrencyChanged);
        subscribed_ = false;
    }
}

// The argument is ignored because the balance is read afresh from the manager.
void CurrencyCanvas::OnCurrencyChanged(int /*id*/) {
    UpdateAmountText(false);
}

void CurrencyCanvas::UpdateAmountText(bool isStart) {
    const int target = Held();
    if (target == curAmount) {
        Write(curAmount);
        return;
    }
    if (isAnim && !isStart) {
        // Each change runs a count of its own; a later change starts later and so ends last, on the
        // latest balance.
        engine::Ref<CurrencyCanvas> self(this);
        // Both callbacks test the Ref, so a step after the counter is gone touches nothing.
        engine::Tween::ToInt([self] { return self ? self->curAmount : 0; },
                             [self](int v) {
                                 if (CurrencyCanvas* c = self.get()) {
                                     // Stored at every step, so a change arriving mid-count is
                                     // compared with the number on screen: at 120 on the way from
                                     // 100 to 150, curAmount is 120.
                                     c->curAmount = v;
                                     c->Write(v);
                                 }
                             },
                             target, kCountTime, this)
            .SetDelay(kCountDelay)
            // Interface time: the counter counts while the game is paused.
            .SetUpdate(true)
            .SetLink(gameObject());
        return;
    }
    curAmount = target;
    Write(curAmount);
}

int CurrencyCanvas::Held() const {
    const CurrencyManager& currency = CurrencyManager::Instance();
    return isGem ? currency.Diamond() : currency.Coins();
}

void CurrencyCanvas::Write(int amount) {
    if (engine::Text* text = uiText.get())
        text->SetText(std::to_string(amount));
}

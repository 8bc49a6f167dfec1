/*
 * Builds the shop's cards from two fixed pack lists and opens the scroll view at the diamonds or
 * the coins. ShowDialog puts the wanted page into the context, and Show reads it back after
 * filling the containers. The order in Show matters: cards first, then the layout, then the scroll
 * position, and the base dialog's Show last. Buying is left to the cards themselves.
 */
#include "game/screens/ShopDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/screens/CoinIap.h"
#include "game/screens/GemIap.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<ShopDialog>("ShopDialog"), true);
} // namespace

void ShopDialog::Reflect(engine::TypeBuilder<ShopDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("gemContainer", &ShopDialog::gemContainer)
        .Field("gemItem", &ShopDialog::gemItem)
        .Field("coinContainer", &ShopDialog::coinContainer)
        .Field("coinItem", &ShopDialog::coinItem)
        .Field("scrollRect", &ShopDialog::scrollRect)
        .Field("closeButton", &ShopDialog::closeButton);
}

// The arguments are product id, price, amount and kind. Larger packs tend to give more for the
// price: 250 for 4.99 is about 50 per unit, 6500 for 99.99 about 65. The id also becomes the
// card's object name, so changing it affects both the product and lookups by name.
std::vector<PayableUnit> ShopDialog::GemPacks() {
    return {
        PayableUnit::Create("gem_5", 4.99f, 250, PayableType::Gems),
        PayableUnit::Create("gem_10", 9.99f, 500, PayableType::Gems),
        PayableUnit::Create("gem_20", 19.99f, 1100, PayableType::Gems),
        PayableUnit::Create("gem_50", 49.99f, 3000, PayableType::Gems),
        PayableUnit::Create("gem_70", 69.99f, 4500, PayableType::Gems),
        PayableUnit::Create("gem_100", 99.99f, 6500, PayableType::Gems),
    };
}

std::vector<PayableUnit> ShopDialog::CoinPacks() {
    // No store product: these are paid in diamonds, Price being the diamond cost.
    return {
        PayableUnit::Create("", 450, 450, PayableType::Coins),
        PayableUnit::Create("", 4500, 4500, PayableType::Coins),
        PayableUnit::Create("", 45000, 45000, PayableType::Coins),
    };
}

ShopDialog* ShopDialog::ShowDialog(bool isCoin) {
    const std::string name = SimpleTypeName<ShopDialog>();
    // An ignored call makes no sound and returns null, so callers must not count on getting a
    // dialog.
    if (CheckDialogShowing(name))
        return nullptr;
    SoundHelper::Button();
    ShopDialogContext context;
    context.isCoin = isCoin;
    return dynamic_cast<ShopDialog*>(DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

void ShopDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<ShopDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void ShopDialog::Show() {
    // Has to come before the layout pass below, which can only place cards that already exist.
    FillCards();
    if (engine::ScrollRect* scroll = scrollRect.get())
        if (engine::RectTransform* content = scroll->content()) {
            // Laid out at once, so the cards are where they show and the scroll view knows how far the
            // content reaches.
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
            // Ends any scrolling still under way, which would otherwise carry the content off the
            // position set next.
            scroll->StopMovement();
            // Only the vertical position changes: 1500 for the coin packs, 0 for the diamonds at
            // the top.
            content->SetAnchoredPosition(
                {content->anchoredPosition().x, dialogContext.isCoin ? CoinPageY : 0});
        }
    Dialog::Show();
}

void ShopDialog::FillCards() {
    if (engine::RectTransform* gems = gemContainer.get())
        for (const PayableUnit& pack : GemPacks()) {
            auto* card = engine::InstantiateAs<GemIap>(gemItem, gems->transform());
            // The same template serves the whole list, so one failure means the rest would fail
            // too: one warning, then the loop ends. The coin list below is still tried.
            if (!card) {
                engine::Log::Warn("ShopDialog: the card template \"" + gemItem.path() + "\" gives no GemIap");
                break;
            }
            // Named after the product, so scripts and tests reach each card.
            card->gameObject()->SetName(pack.Sku);
            card->SetData(pack);
        }
    if (engine::RectTransform* coins = coinContainer.get())
        for (const PayableUnit& pack : CoinPacks()) {
            auto* card = engine::InstantiateAs<CoinIap>(coinItem, coins->transform());
            if (!card) {
                engine::Log::Warn("ShopDialog: the card template \"" + coinItem.path() +
                                  "\" gives no CoinIap");
                break;
            }
            // Coin packs have an empty product id, so the amount tells their cards apart, as in
            // "coins_4500".
            card->gameObject()->SetName("coins_" + std::to_string(pack.Coins));
            card->SetData(pack);
        }
}

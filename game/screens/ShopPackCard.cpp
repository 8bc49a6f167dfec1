/*
 * Fills a shop card from a pack and passes its button press on. ShopDialog hands over the pack
 * through SetData, while the derived class supplies the icon and decides in Press how to buy.
 */
#include "game/screens/ShopPackCard.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/util/Utils.h"

void ShopPackCard::Reflect(engine::TypeBuilder<ShopPackCard>& t) {
    t.Field("priceTxt", &ShopPackCard::priceTxt)
        .Field("rewardTxt", &ShopPackCard::rewardTxt)
        .Field("iconImg", &ShopPackCard::iconImg)
        .Field("buyBtn", &ShopPackCard::buyBtn);
}

void ShopPackCard::Awake() {
    if (engine::Button* button = buyBtn.get()) {
        // Press is virtual, so this one subscription serves every kind of card.
        engine::Ref<ShopPackCard> self(this);
        button->onClick.Subscribe([self] {
            if (self)
                self->Press();
        });
    }
}

void ShopPackCard::SetData(const PayableUnit& pack) {
    // Kept whole, so the pack is still at hand when the button is pressed later.
    unit = pack;
    if (engine::Text* reward = rewardTxt.get())
        reward->SetText(Utils::FormatNumberWithComma(pack.Coins));
    if (engine::Text* price = priceTxt.get())
        price->SetText(Utils::FormatGeneral(pack.Price));
    if (engine::Image* icon = iconImg.get())
        if (auto sprite = PackIcon(pack.Coins)) {
            // The sprite goes in before the native size is taken, since that size is the sprite's
            // own. Without an icon for the amount the template's picture stays.
            icon->SetSprite(sprite->id());
            icon->SetNativeSize();
        }
}

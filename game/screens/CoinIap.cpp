/*
 * Sells a coin pack for diamonds: the press checks the balance, takes the price, adds the coins
 * and then reports the purchase. The rest of the card comes from ShopPackCard.
 */
#include "game/screens/CoinIap.h"

#include "engine/template/TypeRegistry.h"
#include "game/audio/SoundHelper.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/ScreenUi.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CoinIap>("CoinIap"), true);
} // namespace

void CoinIap::Reflect(engine::TypeBuilder<CoinIap>& t) {
    (void)kRegistered;
    t.Base<ShopPackCard>();
}

std::shared_ptr<engine::Sprite> CoinIap::PackIcon(int amount) const {
    SpriteManager* sprites = SpriteManager::Instance();
    return sprites ? sprites->GetCoinIcon(amount) : nullptr;
}

bool CoinIap::OnClick() {
    SoundHelper::Button();
    auto& currency = CurrencyManager::Instance();
    const int price = static_cast<int>(unit.Price);
    // A negative price would pass the balance test, so it is refused first. A balance equal to the
    // price is enough.
    if (price < 0 || currency.Diamond() < price) {
        TipsDialog::ShowDialog(NotEnoughTip, true, false);
        return false;
    }
    currency.Reduce(UnitType::Diamond, price);
    currency.Add(UnitType::Coin, unit.Coins);
    // Reached only after a completed exchange, so refused presses are not reported.
    ScreenUi::Report("shop", "buycoins", Utils::FormatGeneral(unit.Price));
    return true;
}

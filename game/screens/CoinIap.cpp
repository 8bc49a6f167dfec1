#include "game/screens/CoinIap.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
    t.Field("priceTxt", &CoinIap::priceTxt)
        .Field("rewardTxt", &CoinIap::rewardTxt)
        .Field("iconImg", &CoinIap::iconImg)
        .Field("buyBtn", &CoinIap::buyBtn);
}

void CoinIap::Awake() {
    if (engine::Button* button = buyBtn.get()) {
        engine::Ref<CoinIap> self(this);
        button->onClick.Subscribe([self] {
            if (self)
                self->OnClick();
        });
    }
}

void CoinIap::SetData(const PayableUnit& pack) {
    unit = pack;
    if (engine::Text* reward = rewardTxt.get())
        reward->SetText(Utils::FormatNumberWithComma(pack.Coins));
    if (engine::Text* price = priceTxt.get())
        price->SetText(Utils::FormatGeneral(pack.Price));
    if (engine::Image* icon = iconImg.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetCoinIcon(pack.Coins)) {
                icon->SetSprite(sprite->id());
                icon->SetNativeSize();
            }
}

bool CoinIap::OnClick() {
    SoundHelper::Button();
    auto& currency = CurrencyManager::Instance();
    const int price = static_cast<int>(unit.Price);
    if (price < 0 || currency.Diamond() < price) {
        TipsDialog::ShowDialog(NotEnoughTip, true, false);
        return false;
    }
    currency.Reduce(UnitType::Diamond, price);
    currency.Add(UnitType::Coin, unit.Coins);
    ScreenUi::Report("shop", "buycoins", Utils::FormatGeneral(unit.Price));
    return true;
}

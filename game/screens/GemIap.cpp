#include "game/screens/GemIap.h"

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundHelper.h"
#include "game/platform/PaymentController.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GemIap>("GemIap"), true);
} // namespace

void GemIap::Reflect(engine::TypeBuilder<GemIap>& t) {
    (void)kRegistered;
    t.Field("priceTxt", &GemIap::priceTxt)
        .Field("rewardTxt", &GemIap::rewardTxt)
        .Field("iconImg", &GemIap::iconImg)
        .Field("buyBtn", &GemIap::buyBtn);
}

void GemIap::Awake() {
    if (engine::Button* button = buyBtn.get()) {
        engine::Ref<GemIap> self(this);
        button->onClick.Subscribe([self] {
            if (self)
                self->OnClick();
        });
    }
}

void GemIap::SetData(const PayableUnit& pack) {
    unit = pack;
    if (engine::Text* reward = rewardTxt.get())
        reward->SetText(Utils::FormatNumberWithComma(pack.Coins));
    if (engine::Text* price = priceTxt.get())
        price->SetText(Utils::FormatGeneral(pack.Price));
    if (engine::Image* icon = iconImg.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetGemIcon(pack.Coins)) {
                icon->SetSprite(sprite->id());
                icon->SetNativeSize();
            }
}

void GemIap::OnClick() {
    SoundHelper::Button();
    // The store's own window (on the desktop, its confirmation) takes it from here.
    if (PaymentController* controller = PaymentController::Instance())
        controller->GotoPayment(PayableUnit::Create(PayableUnit::GetSkuByPlatform(unit.Sku), unit.Price,
                                                    unit.Coins, unit.PayableType));
}

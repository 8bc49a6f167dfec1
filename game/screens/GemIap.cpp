/*
 * Gives a shop pack card its gem icon and starts the payment when it is pressed; the layout and
 * fields come from ShopPackCard.
 */
#include "game/screens/GemIap.h"

#include "engine/template/TypeRegistry.h"
#include "game/audio/SoundHelper.h"
#include "game/platform/PaymentController.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GemIap>("GemIap"), true);
} // namespace

void GemIap::Reflect(engine::TypeBuilder<GemIap>& t) {
    (void)kRegistered;
    t.Base<ShopPackCard>();
}

// Gives null when there is no sprite manager.
std::shared_ptr<engine::Sprite> GemIap::PackIcon(int amount) const {
    SpriteManager* sprites = SpriteManager::Instance();
    return sprites ? sprites->GetGemIcon(amount) : nullptr;
}

void GemIap::OnClick() {
    // The click sounds even without a payment controller. Nothing is granted here; the call only
    // hands over the pack, with its SKU looked up for the platform.
    SoundHelper::Button();
    // The store's own window (on the desktop, its confirmation) takes it from here.
    if (PaymentController* controller = PaymentController::Instance())
        controller->GotoPayment(PayableUnit::Create(PayableUnit::GetSkuByPlatform(unit.Sku), unit.Price,
                                                    unit.Coins, unit.PayableType));
}

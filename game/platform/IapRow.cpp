/*
 * Shows one store pack and starts its purchase. Fill stores the pack and writes both texts, Awake
 * wires the button, and a press hands the stored pack to the PaymentController. References missing
 * from the template are skipped, so a partly filled row still works.
 */
#include "game/platform/IapRow.h"

#include <cstdio>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/platform/PaymentController.h"
#include "game/util/Utils.h"

namespace {
// The comma operator lets the registration run as part of initialising a constant, so no explicit
// call is needed.
const bool kRegistered = (engine::RegisterComponent<IapRow>("IapRow"), true);
} // namespace

void IapRow::Reflect(engine::TypeBuilder<IapRow>& t) {
    (void)kRegistered;
    t.Field("coinsText", &IapRow::coinsText)
        .Field("priceText", &IapRow::priceText)
        .Field("purchaseButton", &IapRow::purchaseButton);
}

void IapRow::Awake() {
    if (engine::Button* button = purchaseButton.get()) {
        // The callback holds a reference and tests it, because the button may still fire after the
        // row is gone.
        engine::Ref<IapRow> self(this);
        button->onClick.Subscribe([self] {
            if (self)
                self->OnPurchaseButtonPressed();
        });
    }
}

std::string IapRow::PriceText(const PayableUnit& unit) {
    std::string storePrice = Core::Reg::PlatformAPI().GetSkuPrice(unit.Sku);
    if (!storePrice.empty())
        return storePrice;
    // Room for the largest float: 39 digits, ".00", the dollar sign, a minus and the terminator
    // need 45.
    char text[48];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(unit.Price));
    return text;
}

void IapRow::Fill(const PayableUnit& unit) {
    // Kept as a copy, so a later press buys the pack shown. Before the first Fill the Sku is
    // empty, and GotoPayment refuses it.
    item = unit;
    if (engine::Text* coins = coinsText.get())
        coins->SetText(Utils::FormatNumberWithComma(unit.Coins) + "  Coins");
    if (engine::Text* price = priceText.get())
        price->SetText(PriceText(unit));
}

void IapRow::OnPurchaseButtonPressed() {
    if (PaymentController* controller = PaymentController::Instance())
        controller->GotoPayment(item);
}

void IapRow::LogSkuClick(const std::string&) {}

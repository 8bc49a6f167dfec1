#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/platform/PayableUnit.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Text;
} // namespace engine

// A store row: the amount of a pack, its price and a button that buys it. No screen of the game uses it
// yet; the shop builds its own cards.
class IapRow : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<IapRow>& t);

    // Set in the template.
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> purchaseButton;

    PayableUnit item;

    void Awake() override;
    // Keeps the pack and shows "1,100  Coins" and the store's price, or "$19.99" from the pack when the
    // store gives none.
    void Fill(const PayableUnit& unit);
    void OnPurchaseButtonPressed();
    void LogSkuClick(const std::string& sku);

    // The price text of a pack as the row shows it.
    static std::string PriceText(const PayableUnit& unit);
};

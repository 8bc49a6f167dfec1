#pragma once
#include "game/screens/ShopPackCard.h"

// A coin pack card of the shop, bought with diamonds: its `Price` is the diamond cost and `Coins` what it
// gives. Short of diamonds, pressing it shows the tip "not enough diamond" and changes nothing.
class CoinIap : public ShopPackCard {
public:
    static constexpr const char* NotEnoughTip = "not enough diamond";

    static void Reflect(engine::TypeBuilder<CoinIap>& t);
    // True when the pack was bought.
    bool OnClick();

protected:
    std::shared_ptr<engine::Sprite> PackIcon(int amount) const override;
    void Press() override { OnClick(); }
};

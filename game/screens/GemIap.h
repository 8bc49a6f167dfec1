#pragma once
#include "game/screens/ShopPackCard.h"

// A diamond pack card of the shop: the diamonds it gives, its price, its icon. Pressing it starts the store
// purchase through the payment controller, which grants the diamonds when the store answers.
class GemIap : public ShopPackCard {
public:
    static void Reflect(engine::TypeBuilder<GemIap>& t);
    void OnClick();

protected:
    std::shared_ptr<engine::Sprite> PackIcon(int amount) const override;
    void Press() override { OnClick(); }
};

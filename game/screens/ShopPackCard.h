#pragma once
#include <memory>

#include "engine/core/Object.h"
#include "game/platform/PayableUnit.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Sprite;
class Text;
} // namespace engine

// A pack card of the shop: the amount it gives, its price and its icon; pressing it buys the pack in the
// card's own way (a store purchase, or diamonds for coins).
class ShopPackCard : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<ShopPackCard>& t);

    // Set in the template.
    engine::Ref<engine::Text> priceTxt;
    engine::Ref<engine::Text> rewardTxt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Button> buyBtn;

    PayableUnit unit;

    void Awake() override;
    void SetData(const PayableUnit& pack);

protected:
    // The icon of a pack of this amount.
    virtual std::shared_ptr<engine::Sprite> PackIcon(int amount) const = 0;
    virtual void Press() = 0;
};

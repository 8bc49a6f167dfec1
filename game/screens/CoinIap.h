#pragma once
#include "engine/core/Object.h"
#include "game/platform/PayableUnit.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
} // namespace engine

// A coin pack card of the shop, bought with diamonds: its `Price` is the diamond cost and `Coins` what it
// gives. Short of diamonds, pressing it shows the tip "not enough diamond" and changes nothing.
class CoinIap : public MonoForDebug {
public:
    static constexpr const char* NotEnoughTip = "not enough diamond";

    static void Reflect(engine::TypeBuilder<CoinIap>& t);

    // Set in the template.
    engine::Ref<engine::Text> priceTxt;
    engine::Ref<engine::Text> rewardTxt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Button> buyBtn;

    PayableUnit unit;

    void Awake() override;
    void SetData(const PayableUnit& pack);
    // True when the pack was bought.
    bool OnClick();
};

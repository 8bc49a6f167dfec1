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

// A diamond pack card of the shop: the diamonds it gives, its price, its icon. Pressing it starts the store
// purchase through the payment controller, which grants the diamonds when the store answers.
class GemIap : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<GemIap>& t);

    // Set in the template.
    engine::Ref<engine::Text> priceTxt;
    engine::Ref<engine::Text> rewardTxt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Button> buyBtn;

    PayableUnit unit;

    void Awake() override;
    void SetData(const PayableUnit& pack);
    void OnClick();
};

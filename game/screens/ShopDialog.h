#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "game/platform/PayableUnit.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class RectTransform;
class ScrollRect;
} // namespace engine

class ShopDialogContext : public DialogContext {
public:
    // Open scrolled to the coin packs rather than the diamond packs.
    bool isCoin = false;
};

// The shop: six diamond packs bought with real money through the store, then three coin packs bought with
// diamonds. Opened from the camp's diamond and coin counters. The cards are named after their product
// ("gem_5" ... "gem_100") and coin amount ("coins_450", "coins_4500", "coins_45000").
class ShopDialog : public DialogT<ShopDialogContext> {
public:
    // Where the coin packs start in the scroll content.
    static constexpr float CoinPageY = 1500;

    static void Reflect(engine::TypeBuilder<ShopDialog>& t);

    // Set in the template.
    engine::Ref<engine::RectTransform> gemContainer;
    engine::TemplateRef gemItem;
    engine::Ref<engine::RectTransform> coinContainer;
    engine::TemplateRef coinItem;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Button> closeButton;

    // The packs on sale, in the order they are shown.
    static std::vector<PayableUnit> GemPacks();
    static std::vector<PayableUnit> CoinPacks();

    // Ignored while a shop is up; plays the button sound.
    static ShopDialog* ShowDialog(bool isCoin);

    void Awake() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::ShowAppearance;
    // The shop is there at once, so a scripted tap finds its cards.
    void ShowAppearance() override {}

private:
    void FillCards();
};

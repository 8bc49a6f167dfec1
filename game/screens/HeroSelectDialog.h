#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "game/player/HeroData.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class ScrollRect;
class Text;
} // namespace engine
class HeroSelectItem;

// The tapped deployment position and what it accepts.
class HeroSelectDialogContext : public DialogContext {
public:
    int pos = -1;
    int roleCategory = 0;
    std::function<void()> closeAction;
};

// The cards of every unit of the tapped position's role category (heroes, towers or soldiers), the one
// standing there marked; a card opens the unit's details, where it is bought, levelled, placed or removed.
class HeroSelectDialog : public DialogT<HeroSelectDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<HeroSelectDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleText;
    engine::TemplateRef heroItem;
    engine::Ref<engine::ScrollRect> allHeroesScrollView;
    engine::Ref<engine::Button> closeButton;

    std::vector<engine::Ref<HeroSelectItem>> heroItems;
    int pos = -1;

    // Ignored while one is up.
    static HeroSelectDialog* ShowDialog(int pos, int roleCategory, std::function<void()> closeAction);

    void Awake() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::Close;
    void Close(std::function<void()> onComplete, bool isCloseAnim) override;

    // (Re)builds the cards from the record; also what the detail dialog calls after a change.
    void LoadData();
    void OnItemClick(const HeroData& data);

    // The record's units of the role category, in record order.
    static std::vector<HeroData> HeroesOf(int roleCategory);

    // The failure guide's spotlight on the card: no text, offset above it, the hand pointing down.
    static constexpr float kGuideTextOffsetX = 0;
    static constexpr float kGuideTextOffsetY = 400;
    static constexpr float kGuideHandAngle = 90;

private:
    void ScrollToChosen(HeroSelectItem* chosen);
    // The failure guide's pointer on the card of the hero to upgrade.
    static void ShowGuideOn(HeroSelectItem* card);
};

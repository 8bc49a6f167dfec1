/*
 * Shows one unit as a card and passes clicks on to the dialog that owns it. SetUI stores the unit
 * and its owner, then derives the whole look from the level, position and unlock state; it runs
 * again on the same card after a change. ConfigClick later hands the stored unit to the owner's
 * OnItemClick.
 */
#include "game/screens/HeroSelectItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IDS.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/screens/HeroSelectDialog.h"
#include "game/screens/ScreenUi.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<HeroSelectItem>("HeroSelectItem"), true);
} // namespace

void HeroSelectItem::Reflect(engine::TypeBuilder<HeroSelectItem>& t) {
    (void)kRegistered;
    t.Field("bg", &HeroSelectItem::bg)
        .Field("chooseBg", &HeroSelectItem::chooseBg)
        .Field("normalBg", &HeroSelectItem::normalBg)
        .Field("heroName", &HeroSelectItem::heroName)
        .Field("heroIcon", &HeroSelectItem::heroIcon)
        .Field("heroLv", &HeroSelectItem::heroLv)
        .Field("skillImg", &HeroSelectItem::skillImg)
        .Field("headBgImg", &HeroSelectItem::headBgImg)
        .Field("equipImg", &HeroSelectItem::equipImg)
        .Field("ownTr", &HeroSelectItem::ownTr)
        .Field("heroBuyTxt", &HeroSelectItem::heroBuyTxt)
        .Field("coinIcon", &HeroSelectItem::coinIcon)
        .Field("itemButton", &HeroSelectItem::itemButton);
}

void HeroSelectItem::Awake() {
    if (engine::Button* button = itemButton.get()) {
        engine::Ref<HeroSelectItem> self(this);
        button->onClick.Subscribe([self] {
            if (self)
                self->ConfigClick();
        });
    }
}

// Because cards are reused, the backgrounds and state marks are set both ways on each call, not
// just switched on. A null owner is allowed and means the card is never marked as chosen.
void HeroSelectItem::SetUI(const HeroData& hero, HeroSelectDialog* owner) {
    data = hero;
    dialog = owner;
    const bool chosen = owner && hero.pos >= 0 && hero.pos == owner->pos;
    if (engine::Image* back = bg.get())
        back->SetSprite(chosen ? chooseBg : normalBg);

    std::shared_ptr<SoldierModel> model;
    if (auto units = Tessel::Table::Table<SoldierModel>::Ins())
        model = units->GetModel(hero.heroId);
    // Without a table entry the card still gets a label: unit 12 shows as "#12".
    ScreenUi::SetText(heroName.get(), model ? model->name : "#" + std::to_string(hero.heroId));
    if (engine::Image* icon = heroIcon.get())
        icon->SetSprite(ScreenUi::UnitIcon(hero.heroId));
    // A unit not yet bought has level 0 and is shown as "Lv.1".
    ScreenUi::SetText(heroLv.get(), "Lv." + std::to_string(std::max(hero.lv, 1)));

    const bool tower = IDS::Tower(hero.heroId);
    if (engine::Image* skill = skillImg.get()) {
        // The skill's frame and label belong to the icon's grandparent; towers show none of it.
        engine::Transform* group = skill->transform()->parent();
        // Falls back to the direct parent when there is no grandparent.
        group = group && group->parent() ? group->parent() : group;
        if (group)
            group->gameObject()->SetActive(!tower);
        if (!tower && model)
            if (SpriteManager* sprites = SpriteManager::Instance())
                if (auto icon = sprites->GetSkillIcon(model->skillId))
                    skill->SetSprite(icon->id());
    }
    if (engine::Image* head = headBgImg.get())
        head->SetEnabled(!tower);

    const bool owned = hero.lv > 0;
    // The marks follow from level and position. Level 3 at position 2 shows equipImg; level 3 at
    // -1 shows ownTr; level 0 at -1 shows the price text and the coin.
    ScreenUi::Show(equipImg.get(), hero.pos >= 0);
    ScreenUi::Show(ownTr.get(), owned && hero.pos < 0);
    ScreenUi::Show(heroBuyTxt.get(), !owned);
    ScreenUi::Show(coinIcon.get(), !owned);
    if (!owned) {
        if (!hero.unlock) {
            // Undoes the coin shown just above, since a locked unit has no price to display.
            ScreenUi::Show(coinIcon.get(), false);
            if (engine::Text* price = heroBuyTxt.get()) {
                price->SetText("LOCKED");
                price->SetColor(engine::Color::white());
            }
        } else {
            // The purchase price is the upgradeCost of the unit's level 0 row, as buying is the
            // step up from level 0. A missing table or row leaves it at 0.
            int cost = 0;
            if (auto table = Tessel::Table::Table_SoldierAttribute::Ins())
                if (auto row = table->GetModel(hero.heroId, 0))
                    cost = row->upgradeCost;
            ScreenUi::SetPrice(heroBuyTxt.get(), cost);
        }
    }
}

// Does nothing when the owning dialog is gone or SetUI has not set one yet.
void HeroSelectItem::ConfigClick() {
    if (HeroSelectDialog* owner = dialog.get())
        owner->OnItemClick(data);
}

/*
 * Lists the units of one role category as cards in a scroll view and opens the details of the one
 * tapped. ShowDialog packs the request into a context, Show reads it and has LoadData fill the
 * cards, and each card reports its click to OnItemClick. The detail dialog gets a callback that
 * runs LoadData again, which then refreshes the existing cards instead of building new ones.
 * Scrolling and the guide pointer are put off to the end of the frame through Timer.
 */
#include "game/screens/HeroSelectDialog.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/Timer.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/data/ArmyType.h"
#include "game/data/RoleCategoryAsset.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/CommonGuideDialog.h"
#include "game/screens/HeroDetailDialog.h"
#include "game/screens/HeroSelectItem.h"
#include "game/ui/DialogUtil.h"
#include "game/ui/ScrollViewNevigation.h"
#include "game/util/Utils.h"

namespace {
// The comma expression makes registration a side effect of initializing this constant, so the type
// is registered during static initialization; the value itself is always true.
const bool kRegistered = (engine::RegisterComponent<HeroSelectDialog>("HeroSelectDialog"), true);
} // namespace

void HeroSelectDialog::Reflect(engine::TypeBuilder<HeroSelectDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleText", &HeroSelectDialog::titleText)
        .Field("heroItem", &HeroSelectDialog::heroItem)
        .Field("allHeroesScrollView", &HeroSelectDialog::allHeroesScrollView)
        .Field("closeButton", &HeroSelectDialog::closeButton);
}

// Returns null both when a dialog of this name is already showing and when the object shown is not
// a HeroSelectDialog, so callers must check the result.
HeroSelectDialog* HeroSelectDialog::ShowDialog(int pos, int roleCategory, std::function<void()> closeAction) {
    const std::string name = SimpleTypeName<HeroSelectDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    HeroSelectDialogContext context;
    context.pos = pos;
    context.roleCategory = roleCategory;
    context.closeAction = std::move(closeAction);
    return dynamic_cast<HeroSelectDialog*>(DialogUtil::ShowDialogWithContext(name, context, true));
}

// Returns copies, so a card keeps the values of its last SetUI until LoadData runs again. The list
// is empty when there is no player data or no category asset.
std::vector<HeroData> HeroSelectDialog::HeroesOf(int roleCategory) {
    std::vector<HeroData> out;
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    const RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
    if (!pdm.playerData || !asset)
        return out;
    for (const HeroData& h : pdm.playerData->heroes)
        if (static_cast<int>(asset->IsRoleCategory(static_cast<ArmyType>(h.heroId))) == roleCategory)
            out.push_back(h);
    return out;
}

void HeroSelectDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<HeroSelectDialog> self(this);
        // The handler holds a Ref and tests it, so a click does nothing once the dialog is gone.
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void HeroSelectDialog::Show() {
    // Must be set before LoadData, because both the search for the chosen card and
    // HeroSelectItem::SetUI compare a unit's position with this member.
    pos = dialogContext.pos;
    if (const RoleCategoryAsset* asset = RoleCategoryAsset::Instance())
        if (engine::Text* title = titleText.get())
            title->SetText(asset->NameByRoleCategory(static_cast<RoleCategory>(dialogContext.roleCategory)));
    LoadData();
    Dialog::Show();
}

// Moves the stored callback out of the context and clears it, so a second Close cannot run it
// again. In the combined callback closeAction runs before onComplete, and either may be empty.
void HeroSelectDialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    std::function<void()> closeAction = std::move(dialogContext.closeAction);
    dialogContext.closeAction = nullptr;
    Dialog::Close(
        [closeAction = std::move(closeAction), onComplete = std::move(onComplete)] {
            if (closeAction)
                closeAction();
            if (onComplete)
                onComplete();
        },
        isCloseAnim);
}

void HeroSelectDialog::LoadData() {
    const std::vector<HeroData> heroes = HeroesOf(dialogContext.roleCategory);
    engine::ScrollRect* scroll = allHeroesScrollView.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // An empty card list means first use: cards are created, and only this path scrolls. A refresh
    // after a purchase or upgrade therefore leaves the scroll position alone.
    if (heroItems.empty()) {
        if (!content) {
            engine::Log::Warn("HeroSelectDialog has no scroll content for its cards");
            return;
        }
        HeroSelectItem* chosen = nullptr;
        for (const HeroData& hero : heroes) {
            auto* card = engine::InstantiateAs<HeroSelectItem>(heroItem, content->transform());
            if (!card) {
                engine::Log::Warn("HeroSelectDialog: the card template \"" + heroItem.path() +
                                  "\" gives no card");
                // All cards come from the same template, so one failure ends the loop; the cards
                // made so far stay.
                break;
            }
            // Named by unit so scripts and tests find a card.
            card->gameObject()->SetName("HeroSelectItem_" + std::to_string(hero.heroId));
            card->SetUI(hero, this);
            heroItems.emplace_back(card);
            // The test for pos >= 0 matters because this dialog's pos defaults to -1: without it,
            // a unit at -1, standing nowhere, would count as chosen.
            if (hero.pos >= 0 && hero.pos == pos)
                chosen = card;
        }
        ScrollToChosen(chosen);
    } else {
        // Cards and units are paired by index, which works because HeroesOf keeps the record's
        // order. The double bound stops at the shorter list, so 8 cards and 6 units refresh the
        // first 6 cards.
        for (size_t i = 0; i < heroItems.size() && i < heroes.size(); ++i)
            if (HeroSelectItem* card = heroItems[i].get())
                card->SetUI(heroes[i], this);
    }

    // GuideUpgHero holds the id of the unit to point at, with 0 meaning no request. It is reset
    // even when no card matches, so a request is used up by one load.
    if (Core::Reg::GuideUpgHero > 0) {
        for (auto& ref : heroItems)
            if (HeroSelectItem* card = ref.get(); card && card->data.heroId == Core::Reg::GuideUpgHero) {
                engine::Ref<HeroSelectItem> target(card);
                // After the scroll has brought the card into view.
                Timer::ScheduleEndOfFrame(
                    [target] {
                        if (HeroSelectItem* c = target.get())
                            ShowGuideOn(c);
                    },
                    this);
                break;
            }
        Core::Reg::GuideUpgHero = 0;
    }
}

// Accepts null: the target is then empty and the callback takes the fallback position. Both
// references are tested again inside, since the dialog or the card may be gone by the time it
// runs.
void HeroSelectDialog::ScrollToChosen(HeroSelectItem* chosen) {
    engine::Ref<HeroSelectDialog> self(this);
    engine::Ref<HeroSelectItem> target(chosen);
    // One frame later, once the layout has placed the cards.
    Timer::ScheduleEndOfFrame(
        [self, target] {
            if (!self)
                return;
            engine::ScrollRect* scroll = self->allHeroesScrollView.get();
            if (!scroll)
                return;
            if (HeroSelectItem* card = target.get()) {
                auto* nav = Utils::GetOrAddComponent<ScrollViewNevigation>(scroll->gameObject());
                nav->Nevigate(card->GetComponent<engine::RectTransform>());
            } else {
                scroll->SetNormalizedPosition(engine::Vector2(1, 1));
            }
        },
        this);
}

// Points at the card's button when it has one, otherwise at the whole card.
void HeroSelectDialog::ShowGuideOn(HeroSelectItem* card) {
    engine::Button* button = card->itemButton.get();
    engine::Transform* target = button ? button->transform() : card->transform();
    CommonGuideDialog::ShowDialog(target, target, "", nullptr, 1, false, 0, kGuideTextOffsetX,
                                  kGuideTextOffsetY, kGuideHandAngle);
}

// Passes the position this dialog was opened for, not the unit's own, so the detail dialog knows
// where the unit would be placed.
void HeroSelectDialog::OnItemClick(const HeroData& data) {
    SoundHelper::Button();
    engine::Ref<HeroSelectDialog> self(this);
    HeroDetailDialog::ShowDialog(pos, data, [self] {
        if (self)
            self->LoadData();
    });
}

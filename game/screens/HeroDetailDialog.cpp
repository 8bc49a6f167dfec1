/*
 * Shows one hero or tower with its stats, skill and prices, and lets the player buy it, upgrade
 * it, place it on the grid or take it off. The context supplies the unit's id and the tapped grid
 * position; level and position are read from the player data, where changes are also written.
 * Refresh loads the level, prices and skill into members, and ShowButtons then picks the buttons
 * from them, so Refresh has to run first. After a change the handlers redraw the affected grid
 * positions and call the context's dataChangeAction so the opener can follow.
 */
#include "game/screens/HeroDetailDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/data/IDS.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/UnitType.h"
#include "game/screens/ScreenUi.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/DialogUtil.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<HeroDetailDialog>("HeroDetailDialog"), true);

// The star in the format takes the number of decimals from the argument: 12.34 with 1 gives
// "12.3", 250 with 0 gives "250". The buffer holds even the largest float with the one decimal
// used here.
std::string Fixed(float value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    return buf;
}

// A position of -1 means the unit is not on the grid, so there is nothing to redraw; the grid
// itself may also not exist. Callers can pass any stored position without checking it.
void RefreshGridPos(int pos) {
    if (pos >= 0 && SoldierPosMagr::hasIns())
        SoldierPosMagr::Instance()->RefreshPos(pos);
}

template <typename F>
void OnClick(const engine::Ref<engine::Button>& button, HeroDetailDialog* dialog, F method) {
    if (engine::Button* b = button.get()) {
        // The handler keeps a reference and tests it on each press instead of relying on the raw
        // dialog pointer.
        engine::Ref<HeroDetailDialog> self(dialog);
        b->onClick.Subscribe([self, method] {
            if (self)
                (self.get()->*method)();
        });
    }
}
} // namespace

void HeroDetailDialog::Reflect(engine::TypeBuilder<HeroDetailDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleTxt", &HeroDetailDialog::titleTxt)
        .Field("levelTxt", &HeroDetailDialog::levelTxt)
        .Field("damageTxt", &HeroDetailDialog::damageTxt)
        .Field("hpTxt", &HeroDetailDialog::hpTxt)
        .Field("buyTxt", &HeroDetailDialog::buyTxt)
        .Field("upgradeTxt", &HeroDetailDialog::upgradeTxt)
        .Field("skillTitleTxt", &HeroDetailDialog::skillTitleTxt)
        .Field("descriptionTxt", &HeroDetailDialog::descriptionTxt)
        .Field("mpCostTxt", &HeroDetailDialog::mpCostTxt)
        .Field("cdTxt", &HeroDetailDialog::cdTxt)
        .Field("iconImg", &HeroDetailDialog::iconImg)
        .Field("headBgImg", &HeroDetailDialog::headBgImg)
        .Field("attributeImg", &HeroDetailDialog::attributeImg)
        .Field("skillIconImg", &HeroDetailDialog::skillIconImg)
        .Field("damageTr", &HeroDetailDialog::damageTr)
        .Field("hpTr", &HeroDetailDialog::hpTr)
        .Field("equipTr", &HeroDetailDialog::equipTr)
        .Field("removeTr", &HeroDetailDialog::removeTr)
        .Field("upgradeTr", &HeroDetailDialog::upgradeTr)
        .Field("buyTr", &HeroDetailDialog::buyTr)
        .Field("skillInfoTr", &HeroDetailDialog::skillInfoTr)
        .Field("skillIconTr", &HeroDetailDialog::skillIconTr)
        .Field("buyButton", &HeroDetailDialog::buyButton)
        .Field("upgradeButton", &HeroDetailDialog::upgradeButton)
        .Field("equipButton", &HeroDetailDialog::equipButton)
        .Field("removeButton", &HeroDetailDialog::removeButton)
        .Field("closeButton", &HeroDetailDialog::closeButton);
}

HeroDetailDialog* HeroDetailDialog::ShowDialog(int planePos, const HeroData& heroData,
                                               std::function<void()> dataChangeAction) {
    HeroDetailDialogContext context;
    context.planePos = planePos;
    // Only the id of this copy is used later; level and position are looked up in the player data,
    // so the copy may go out of date.
    context.heroData = heroData;
    context.dataChangeAction = std::move(dataChangeAction);
    return dynamic_cast<HeroDetailDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<HeroDetailDialog>(), context, true));
}

// Finds the unit's record in the player data's own list, so writing to pos through the pointer
// changes what is saved. Null means there is no player data or no record with this id. Callers
// look it up afresh each time instead of keeping the pointer.
HeroData* HeroDetailDialog::Hero() const {
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData)
        return nullptr;
    for (HeroData& h : pdm.playerData->heroes)
        if (h.heroId == dialogContext.heroData.heroId)
            return &h;
    return nullptr;
}

void HeroDetailDialog::Awake() {
    Dialog::Awake();
    OnClick(buyButton, this, &HeroDetailDialog::OnBuyClick);
    OnClick(upgradeButton, this, &HeroDetailDialog::OnUpgradeClick);
    OnClick(equipButton, this, &HeroDetailDialog::OnEquipClick);
    OnClick(removeButton, this, &HeroDetailDialog::OnRemoveClick);
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<HeroDetailDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void HeroDetailDialog::OnDestroy() {
    // Only Show subscribes, so the flag tells whether there is a token to give back.
    if (subscribed_) {
        CurrencyManager::Instance().EvtMoneyChange.Unsubscribe(coinsToken_);
        subscribed_ = false;
    }
    Dialog::OnDestroy();
}

void HeroDetailDialog::Show() {
    // Guards against a second subscription if the dialog is shown again, which would overwrite the
    // first token.
    if (!subscribed_) {
        coinsToken_ =
            CurrencyManager::Instance().EvtMoneyChange.Subscribe(this, &HeroDetailDialog::OnCoinsChange);
        subscribed_ = true;
    }
    Refresh();
    ShowButtons();
    Dialog::Show();
}

void HeroDetailDialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    // What the player changed here is on disk before the window goes.
    PlayerDataManager::Instance().SavePlayerData();
    Dialog::Close(std::move(onComplete), isCloseAnim);
}

// Recolours both prices from the values stored by the last Refresh; the amount passed in is not
// needed.
void HeroDetailDialog::OnCoinsChange(int /*coins*/) {
    if (engine::Text* buy = buyTxt.get())
        buy->SetColor(ScreenUi::PriceColor(buyCoins));
    if (engine::Text* upgrade = upgradeTxt.get())
        upgrade->SetColor(ScreenUi::PriceColor(upgradeCoins));
}

void HeroDetailDialog::Refresh() {
    const int id = dialogContext.heroData.heroId;
    if (auto units = Tessel::Table::Table<SoldierModel>::Ins())
        soldierModel = units->GetModel(id);
    ScreenUi::SetText(titleTxt.get(), soldierModel ? soldierModel->name : "#" + std::to_string(id));
    if (engine::Image* icon = iconImg.get())
        icon->SetSprite(ScreenUi::UnitIcon(id));
    ScreenUi::Show(attributeImg.get(), false);
    auto attributes = Tessel::Table::Table_SoldierAttribute::Ins();
    // Without the table the maximum is 0, so an upgrade is answered with "Max level".
    maxLevel = attributes ? attributes->MaxLvByID(id) : 0;
    level = PlayerDataManager::Instance().GetHeroLevel(id);

    // A unit not yet bought has level 0 but is shown as level 1. The row below is still looked up
    // with the real level.
    ScreenUi::SetText(levelTxt.get(), std::to_string(std::max(level, 1)));
    auto row = attributes ? attributes->GetModel(id, level) : nullptr;
    const float atk = row ? row->atk : 0;
    const float hp = row ? row->hp : 0;
    // A stat under 1 counts as absent and its whole block is hidden, so a unit with 0 attack shows
    // no damage line.
    ScreenUi::Show(damageTr.get(), atk >= 1);
    ScreenUi::SetText(damageTxt.get(), Fixed(atk, 1));
    ScreenUi::Show(hpTr.get(), hp >= 1);
    ScreenUi::SetText(hpTxt.get(), Fixed(hp, 0));

    // The purchase price is the cost in the level 0 row. At level 0 that is also the row read
    // above, so buyCoins and upgradeCoins come out equal.
    if (level <= 0) {
        auto buyRow = attributes ? attributes->GetModel(id, 0) : nullptr;
        buyCoins = buyRow ? buyRow->upgradeCost : 0;
        ScreenUi::SetPrice(buyTxt.get(), buyCoins);
    }
    // The cost in the current level's row pays for the next level: row 3 holds the price of going
    // from 3 to 4. With no row it is 0.
    upgradeCoins = row ? row->upgradeCost : 0;
    ScreenUi::SetPrice(upgradeTxt.get(), upgradeCoins);

    const int skillId = soldierModel ? soldierModel->skillId : 0;
    // The skill object is made once, on the first Refresh, and later calls only move it to the new
    // level. After a purchase, for instance, it goes from level 0 to 1. A skill id of 0 leaves it
    // null, and the unit is shown without a skill.
    if (!heroSkillInfo && skillId > 0)
        heroSkillInfo = HeroSkillManager::Instance().GetHeroSkill(skillId, level);
    else if (heroSkillInfo)
        heroSkillInfo->ChangeLevel(level);
    if (HeroSkillInfo* skill = heroSkillInfo.get()) {
        ScreenUi::SetText(skillTitleTxt.get(), skill->name);
        std::vector<std::string> args{
            Utils::FormatByType(skill->value, static_cast<ValueFormatType>(skill->valueType))};
        // The second argument is added only when the skill has a second value above 0; the order
        // matters because the description is filled from this list.
        if (skill->subValue > 0)
            args.push_back(
                Utils::FormatByType(skill->subValue, static_cast<ValueFormatType>(skill->subValueType)));
        ScreenUi::SetText(descriptionTxt.get(), ScreenUi::Fill(skill->description, args));
        // Cooldown and mana cost are shown together or not at all: a skill with a cooldown of 8
        // and a cost of 0 shows neither.
        const bool timed = skill->cd > 0 && skill->mpCost >= 1;
        ScreenUi::Show(skillInfoTr.get(), timed);
        if (timed) {
            ScreenUi::SetText(mpCostTxt.get(), Fixed(skill->mpCost, 0));
            ScreenUi::SetText(cdTxt.get(), Utils::FormatGeneral(skill->cd));
        }
        ScreenUi::Show(skillTitleTxt.get(), true);
        ScreenUi::Show(skillIconTr.get(), true);
        if (engine::Image* icon = skillIconImg.get())
            if (SpriteManager* sprites = SpriteManager::Instance())
                if (auto sprite = sprites->GetSkillIcon(skill->id))
                    icon->SetSprite(sprite->id());
    } else {
        // Without a skill the unit's own description takes the place of the skill text, and the
        // skill's title, numbers and icon are hidden.
        ScreenUi::SetText(descriptionTxt.get(), soldierModel ? soldierModel->des : "");
        ScreenUi::Show(skillTitleTxt.get(), false);
        ScreenUi::Show(skillInfoTr.get(), false);
        ScreenUi::Show(skillIconTr.get(), false);
    }
}

// Ownership comes from the level stored by Refresh, placement from the player data. Level 3 at
// position -1 gives equip and upgrade, level 3 at position 4 gives remove and upgrade, and level 0
// gives only buy.
void HeroDetailDialog::ShowButtons() {
    const HeroData* hero = Hero();
    const bool owned = level > 0;
    const bool placed = hero && hero->pos >= 0;
    ScreenUi::Show(equipTr.get(), owned && !placed);
    ScreenUi::Show(removeTr.get(), owned && placed);
    ScreenUi::Show(upgradeTr.get(), owned);
    ScreenUi::Show(buyTr.get(), !owned);
    // Towers are shown without the head background.
    if (engine::Image* head = headBgImg.get())
        head->SetEnabled(!IDS::Tower(dialogContext.heroData.heroId));
}

// Raises the saved level and reloads everything shown, prices included. The buttons are left to
// the caller, since a purchase still has to place the unit first.
void HeroDetailDialog::RaiseLevel() {
    PlayerDataManager::Instance().UpgradeHeroLevel(dialogContext.heroData.heroId);
    Refresh();
}

// Moves the unit to the tapped position and saves. Going from 2 to 5, it leaves 2, which is
// redrawn empty, then 5 is cleared, taken and redrawn. Without a record in the player data nothing
// changes.
void HeroDetailDialog::Place() {
    HeroData* hero = Hero();
    if (!hero)
        return;
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    const int planePos = dialogContext.planePos;
    if (hero->pos >= 0) {
        const int old = hero->pos;
        // Cleared before the redraw, so the old position is drawn without the unit.
        hero->pos = -1;
        RefreshGridPos(old);
    }
    // Whoever stood on the tapped position leaves the grid (and stays owned).
    pdm.SetHeroPosToNull(planePos);
    // Set only after the position was cleared; the other way round, the clearing would take this
    // unit off as well.
    hero->pos = planePos;
    RefreshGridPos(planePos);
    pdm.SavePlayerData();
}

void HeroDetailDialog::OnBuyClick() {
    CurrencyManager& coins = CurrencyManager::Instance();
    if (coins.Coins() < upgradeCoins) {
        TipsDialog::ShowDialog("Coins not enough", true, false);
        return;
    }
    coins.Reduce(UnitType::Coin, buyCoins);
    // The level goes up before the unit is placed, so the grid draws it at its new level.
    RaiseLevel();
    Place();
    if (dialogContext.dataChangeAction)
        dialogContext.dataChangeAction();
    // Comes after Place, because the choice between equip and remove depends on the position just
    // written.
    ShowButtons();
    ScreenUi::Report("home", "hero", "buy");
    SoundHelper::LevelUp();
}

void HeroDetailDialog::OnUpgradeClick() {
    // The level is checked before the coins, so a unit at its maximum is not answered with a lack
    // of coins.
    if (level >= maxLevel) {
        TipsDialog::ShowDialog("Max level", true, false);
        return;
    }
    CurrencyManager& coins = CurrencyManager::Instance();
    if (coins.Coins() < upgradeCoins) {
        TipsDialog::ShowDialog("Coins not enough", true, false);
        return;
    }
    // Paid before RaiseLevel, whose Refresh replaces upgradeCoins with the next level's price:
    // with 100 now and 150 next, 100 is taken.
    coins.Reduce(UnitType::Coin, upgradeCoins);
    RaiseLevel();
    // A placed unit shows its new level on the grid at once.
    if (const HeroData* hero = Hero())
        RefreshGridPos(hero->pos);
    if (dialogContext.dataChangeAction)
        dialogContext.dataChangeAction();
    ScreenUi::Report("home", "hero", "upg");
    SoundHelper::LevelUp();
}

void HeroDetailDialog::OnEquipClick() {
    // Place saves the player data itself, so no save is needed here.
    Place();
    if (dialogContext.dataChangeAction)
        dialogContext.dataChangeAction();
    ShowButtons();
    ScreenUi::Report("home", "hero", "equip");
}

void HeroDetailDialog::OnRemoveClick() {
    if (HeroData* hero = Hero()) {
        // The old position is kept because it must be redrawn after the record has been set to -1.
        // The unit's level is not touched, so it stays owned and can be placed again.
        const int old = hero->pos;
        hero->pos = -1;
        RefreshGridPos(old);
        PlayerDataManager::Instance().SavePlayerData();
    }
    if (dialogContext.dataChangeAction)
        dialogContext.dataChangeAction();
    ShowButtons();
    ScreenUi::Report("home", "hero", "remove");
}

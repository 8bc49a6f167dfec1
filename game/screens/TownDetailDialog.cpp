/*
 * Shows one town building and lets the player buy it, place it on the chosen point or take it off
 * the map. ShowDialog packs the point, a copy of the building's tile and a callback into the
 * context, and Show turns these into texts, a price and one visible button. The click handlers
 * change the player record's own entry, not the copy, then redraw the map point, save, and run the
 * callback. Buying ends in the same Equip step as placing. The copy in the context is renewed
 * after each change so that it keeps matching the record.
 */
#include "game/screens/TownDetailDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/camp/BuildingCtrl.h"
#include "game/camp/TileBase.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/DialogUtil.h"
#include "game/ui/SpriteManager.h"

namespace {
// The comma operator drops the call's result and yields true, so the component is registered as a
// side effect of static initialisation.
const bool kRegistered = (engine::RegisterComponent<TownDetailDialog>("TownDetailDialog"), true);

// Takes the handler as a member pointer, so the three buttons share one wiring. A missing holder,
// or one without a Button, is skipped and that action just can't be clicked. The Ref is tested on
// each click because the handler may outlive the dialog.
void OnClick(engine::Transform* holder, TownDetailDialog* dialog, void (TownDetailDialog::*action)()) {
    auto* button = holder ? holder->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!button)
        return;
    engine::Ref<TownDetailDialog> self(dialog);
    button->onClick.Subscribe([self, action] {
        if (self) {
            SoundHelper::Button();
            (self.get()->*action)();
        }
    });
}

// Call it after the record has its new position. With no BuildingCtrl instance there is nothing to
// redraw and the record change stands by itself.
void RefreshPoint(int pos) {
    if (BuildingCtrl* ctrl = BuildingCtrl::Instance())
        ctrl->RefreshPos(pos);
}

void Report(const char* action) {
    Core::Reg::PlatformAPI().ReportRealTimeEvent("home", "town_build", action);
}
} // namespace

void TownDetailDialog::Reflect(engine::TypeBuilder<TownDetailDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleTxt", &TownDetailDialog::titleTxt)
        .Field("iconImg", &TownDetailDialog::iconImg)
        .Field("levelTxt", &TownDetailDialog::levelTxt)
        .Field("descriptionTxt", &TownDetailDialog::descriptionTxt)
        .Field("buyTxt", &TownDetailDialog::buyTxt)
        .Field("equipTr", &TownDetailDialog::equipTr)
        .Field("buyTr", &TownDetailDialog::buyTr)
        .Field("removeTr", &TownDetailDialog::removeTr)
        .Field("closeButton", &TownDetailDialog::closeButton);
}

// Gives null when no dialog came up or when it is not a TownDetailDialog, since the cast yields
// null for both.
TownDetailDialog* TownDetailDialog::ShowDialog(int planePos, const TileData& tileData,
                                               std::function<void()> dataChangeAction) {
    TownDetailDialogContext context;
    context.planePos = planePos;
    context.tileData = tileData;
    context.dataChangeAction = std::move(dataChangeAction);
    return dynamic_cast<TownDetailDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<TownDetailDialog>(), std::move(context), true));
}

void TownDetailDialog::Awake() {
    Dialog::Awake();
    OnClick(equipTr.get(), this, &TownDetailDialog::OnEquipClick);
    OnClick(buyTr.get(), this, &TownDetailDialog::OnBuyClick);
    OnClick(removeTr.get(), this, &TownDetailDialog::OnRemoveClick);
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<TownDetailDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
    engine::Ref<TownDetailDialog> self(this);
    // The event's number is ignored, as RecolourPrice reads the balance itself. The token is kept
    // because OnDestroy needs it to unsubscribe.
    coinToken_ = CurrencyManager::Instance().EvtMoneyChange.Subscribe([self](int) {
        if (TownDetailDialog* d = self.get())
            d->RecolourPrice();
    });
}

void TownDetailDialog::OnDestroy() {
    // The currency manager is shared and lives on after the dialog, so without this each opening
    // would leave a dead handler in its event.
    CurrencyManager::Instance().EvtMoneyChange.Unsubscribe(coinToken_);
    Dialog::OnDestroy();
}

void TownDetailDialog::Show() {
    const TileData& tile = dialogContext.tileData;
    const int type = static_cast<int>(tile.buildingType);
    auto units = Tessel::Table::Table<SoldierModel>::Ins();
    soldierModel = units ? units->GetModel(type) : nullptr;
    if (engine::Text* title = titleTxt.get())
        title->SetText(soldierModel ? soldierModel->name : "");
    if (engine::Image* icon = iconImg.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetBuildingIconById(type))
                icon->SetSprite(sprite->id());
    if (engine::Text* des = descriptionTxt.get())
        des->SetText(soldierModel ? soldierModel->des : "");
    // Level 0 means not yet bought. The label still reads "Lv.1" then, the level a first purchase
    // is priced at, while the member keeps the real 0 for the ownership test below.
    level = PlayerDataManager::Instance().GetBuildingLevel(type);
    if (engine::Text* lv = levelTxt.get())
        lv->SetText("Lv." + std::to_string(std::max(level, 1)));
    const bool owned = level > 0;
    if (!owned) {
        auto attributes = Tessel::Table::Table_SoldierAttribute::Ins();
        auto row = attributes ? attributes->GetModel(type, 1) : nullptr;
        buyCoins = row ? row->upgradeCost : 0;
        if (engine::Text* price = buyTxt.get())
            price->SetText(std::to_string(buyCoins));
        // Needs buyCoins to be set first, because the colour comes from comparing the balance with
        // it.
        RecolourPrice();
    }
    // The record's entry wins over the tile passed in, which is a copy and may be older. A
    // position of 0 or more is a point on the map, and -1 means off the map.
    const TileData* own = TileBase::RecordTile(tile.id);
    const bool placed = own ? own->pos >= 0 : tile.pos >= 0;
    // Exactly one of the three is true. For example, level 2 at position -1 shows equip, level 0
    // shows buy, and level 2 at position 4 shows remove.
    ShowButtons(owned && !placed, !owned, owned && placed);
    Dialog::Show();
}

void TownDetailDialog::ShowButtons(bool equip, bool buy, bool remove) {
    if (engine::Transform* t = equipTr.get())
        t->gameObject()->SetActive(equip);
    if (engine::Transform* t = buyTr.get())
        t->gameObject()->SetActive(buy);
    if (engine::Transform* t = removeTr.get())
        t->gameObject()->SetActive(remove);
}

// Uses the same strict comparison as OnBuyClick, so red means the purchase would be refused: at a
// price of 500, 499 coins give red and 500 give white.
void TownDetailDialog::RecolourPrice() {
    if (engine::Text* price = buyTxt.get())
        price->SetColor(CurrencyManager::Instance().Coins() < buyCoins ? engine::Color::red()
                                                                       : engine::Color::white());
}

void TownDetailDialog::Equip() {
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    TileData* own = TileBase::RecordTile(dialogContext.tileData.id);
    if (!own)
        return;
    const int planePos = dialogContext.planePos;
    // A building moved from another point leaves it first, and that point is redrawn while the
    // record shows it empty. Moving from 3 to 5 sets the position to -1, redraws 3, and only then
    // deals with 5.
    if (own->pos >= 0 && own->pos != planePos) {
        const int was = own->pos;
        own->pos = -1;
        RefreshPoint(was);
    }
    // One building per point: whatever stood there leaves the map (it stays owned).
    pdm.SetBuildingPosToNull(planePos);
    // Must follow the clearing above. If this building already stood on the point, or were written
    // there first, the clearing would take it off as well.
    own->pos = planePos;
    dialogContext.tileData = *own;
    RefreshPoint(planePos);
    pdm.SavePlayerData();
    // Runs once the record is final, because the list behind reloads its cards from that record.
    if (dialogContext.dataChangeAction)
        dialogContext.dataChangeAction();
    ShowButtons(false, false, true);
    Report("equip");
}

void TownDetailDialog::OnEquipClick() {
    Equip();
}

void TownDetailDialog::OnRemoveClick() {
    TileData* own = TileBase::RecordTile(dialogContext.tileData.id);
    if (!own)
        return;
    // The old point is kept because the entry no longer knows it after the next line, and that
    // point has to be redrawn.
    const int was = own->pos;
    own->pos = -1;
    dialogContext.tileData = *own;
    RefreshPoint(was);
    PlayerDataManager::Instance().SavePlayerData();
    if (dialogContext.dataChangeAction)
        dialogContext.dataChangeAction();
    // Removing leaves the level alone, so the building is still owned and can be placed again
    // without paying.
    ShowButtons(true, false, false);
    Report("remove");
}

void TownDetailDialog::OnBuyClick() {
    CurrencyManager& money = CurrencyManager::Instance();
    if (money.Coins() < buyCoins) {
        TipsDialog::ShowDialog("Coins not enough", true, false);
        return;
    }
    money.Reduce(UnitType::Coin, buyCoins);
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    // The level is raised before the tile is copied and placed, so the copy taken below carries
    // the new level.
    level = pdm.UpgradeBuildingLevel(static_cast<int>(dialogContext.tileData.buildingType));
    if (engine::Text* lv = levelTxt.get())
        lv->SetText("Lv." + std::to_string(std::max(level, 1)));
    if (const TileData* own = TileBase::RecordTile(dialogContext.tileData.id))
        dialogContext.tileData = *own;
    // A bought building goes straight onto the chosen point. Equip also sends its own "equip"
    // report, so a purchase reports "equip" and then "buy".
    Equip();
    ShowButtons(false, false, true);
    Report("buy");
    SoundHelper::LevelUp();
}

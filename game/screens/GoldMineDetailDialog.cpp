/*
 * Shows the gold mine's figures at its current level and carries out the upgrade. Show finds the
 * highest level in the table and passes the player's level to ShowLevel, which fills the texts and
 * stores the two prices. OnUpgradeClick checks and takes exactly those stored prices, raises the
 * mine in the player data, saves, and calls ShowLevel again for the next level. The camera is sent
 * to the town view when the dialog shows and again when it closes.
 */
#include "game/screens/GoldMineDetailDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/battle/CameraController.h"
#include "game/camp/GoldMineTile.h"
#include "game/camp/SelfCampCanvas.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/player/CurrencyManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GoldMineDetailDialog>("GoldMineDetailDialog"), true);

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get())
        t->SetText(value);
}

// Holding exactly the price counts as enough: 5 of 5 is white, 4 of 5 is red.
engine::Color PriceColour(int held, int needed) {
    return held < needed ? engine::Color::red() : engine::Color::white();
}

void TownView() {
    // Asks first whether a camera controller exists, so the dialog also works without one.
    if (CameraController::hasIns())
        CameraController::Instance()->MoveToView_Town();
}
} // namespace

void GoldMineDetailDialog::Reflect(engine::TypeBuilder<GoldMineDetailDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleTxt", &GoldMineDetailDialog::titleTxt)
        .Field("levelTxt", &GoldMineDetailDialog::levelTxt)
        .Field("speedTxt", &GoldMineDetailDialog::speedTxt)
        .Field("workersNumTxt", &GoldMineDetailDialog::workersNumTxt)
        .Field("incomeCountTxt", &GoldMineDetailDialog::incomeCountTxt)
        .Field("contractNumTxt", &GoldMineDetailDialog::contractNumTxt)
        .Field("upgradeTxt", &GoldMineDetailDialog::upgradeTxt)
        .Field("upgradeButton", &GoldMineDetailDialog::upgradeButton)
        .Field("closeButton", &GoldMineDetailDialog::closeButton);
}

GoldMineDetailDialog* GoldMineDetailDialog::ShowDialog(int planePos, const TileData& tileData,
                                                       std::function<void()> upgradeAction) {
    const std::string name = SimpleTypeName<GoldMineDetailDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    GoldMineDetailDialogContext context;
    context.planePos = planePos;
    context.tileData = tileData;
    // The callback is moved into the context and the context into the dialog, so neither is copied
    // on these steps.
    context.upgradeAction = std::move(upgradeAction);
    return dynamic_cast<GoldMineDetailDialog*>(
        DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

void GoldMineDetailDialog::Awake() {
    Dialog::Awake();
    engine::Ref<GoldMineDetailDialog> self(this);
    if (engine::Button* up = upgradeButton.get())
        up->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->OnUpgradeClick();
            }
        });
    if (engine::Button* close = closeButton.get())
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    // Diamonds can change while the window is up, so their price is recoloured on each change. The
    // token is kept because OnDestroy needs it to unsubscribe.
    gemToken_ = CurrencyManager::Instance().EvtGemChange.Subscribe([self](int) {
        if (GoldMineDetailDialog* d = self.get())
            d->RecolourDiamonds();
    });
}

void GoldMineDetailDialog::OnDestroy() {
    CurrencyManager::Instance().EvtGemChange.Unsubscribe(gemToken_);
    Dialog::OnDestroy();
}

void GoldMineDetailDialog::Show() {
    Dialog::Show();
    TownView();
    const int type = static_cast<int>(BuildingType::GoldMine);
    auto units = Tessel::Table::Table<SoldierModel>::Ins();
    soldierModel = units ? units->GetModel(type) : nullptr;
    SetText(titleTxt, soldierModel ? soldierModel->name : "");
    // Counted afresh from the table on each showing: rows for levels 1 to 10 give 10. Without a
    // table it stays 0, and the upgrade then answers "Max level".
    maxLevel = 0;
    if (auto rows = Tessel::Table::Table<GoldMineTile::Model>::Ins())
        for (const auto& row : rows->GetAllModel())
            maxLevel = std::max(maxLevel, row->lv);
    ShowLevel(PlayerDataManager::Instance().GetBuildingLevel(type));
}

// Sets level, upgradeContract and upgradeDiamond along with the texts, so what the player reads is
// also what OnUpgradeClick charges.
void GoldMineDetailDialog::ShowLevel(int lv) {
    level = lv;
    SetText(levelTxt, "Lv " + std::to_string(lv));
    auto rows = Tessel::Table::Table<GoldMineTile::Model>::Ins();
    auto row = rows ? rows->GetModel(lv) : nullptr;
    // A level without a row falls back to a default-built Model, so the texts below can be filled
    // without further checks.
    const GoldMineTile::Model m = row ? *row : GoldMineTile::Model{};
    SetText(speedTxt, std::to_string(m.coinByHour()) + "/hour");
    SetText(workersNumTxt, "X" + std::to_string(m.workersCount));
    SetText(incomeCountTxt, std::to_string(m.income));
    // The row of the current level holds the price for leaving it: row 3 is paid to go from level
    // 3 to 4.
    upgradeContract = m.contractNum;
    const int contracts = CurrencyManager::Instance().Contract();
    // Reads as held/needed, for example "4/6", which is then coloured red.
    SetText(contractNumTxt, std::to_string(contracts) + "/" + std::to_string(upgradeContract));
    if (engine::Text* t = contractNumTxt.get())
        t->SetColor(PriceColour(contracts, upgradeContract));
    upgradeDiamond = m.cost;
    SetText(upgradeTxt, std::to_string(upgradeDiamond));
    // Reads upgradeDiamond, so it must come after the new price is stored.
    RecolourDiamonds();
}

void GoldMineDetailDialog::RecolourDiamonds() {
    if (engine::Text* t = upgradeTxt.get())
        t->SetColor(PriceColour(CurrencyManager::Instance().Diamond(), upgradeDiamond));
}

void GoldMineDetailDialog::OnUpgradeClick() {
    CurrencyManager& money = CurrencyManager::Instance();
    // At a maximum of 10, level 9 may still be raised and level 10 may not.
    if (level >= maxLevel) {
        TipsDialog::ShowDialog("Max level", true, false);
        return;
    }
    if (money.Diamond() < upgradeDiamond) {
        TipsDialog::ShowDialog("not enough diamond", true, false);
        return;
    }
    // Both currencies are checked before either is taken, so a lack of contracts does not cost the
    // player any diamonds.
    if (money.Contract() < upgradeContract) {
        TipsDialog::ShowDialog("Kill Boss to get contract", true, false);
        return;
    }
    money.Reduce(UnitType::Diamond, upgradeDiamond);
    money.Reduce(UnitType::Contract, upgradeContract);
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (pdm.playerData)
        for (TileData& b : pdm.playerData->buildings)
            if (b.buildingType == BuildingType::GoldMine) {
                // Only the first gold mine in the list is raised. The member level still holds the
                // old value here and changes in ShowLevel below, so both places use level + 1.
                b.lv = level + 1;
                // The context's copy follows the saved tile, so it does not keep the old level.
                dialogContext.tileData = b;
                break;
            }
    pdm.SavePlayerData();
    // The camp screen shows a contract count of its own, which has to follow the payment.
    if (SelfCampCanvas* camp = SelfCampCanvas::Ins_Self())
        camp->RefreshContractsCount();
    ShowLevel(level + 1);
    // Called last, when the player data already holds the new level that the mine sets itself up
    // from.
    if (dialogContext.upgradeAction)
        dialogContext.upgradeAction();
    Core::Reg::PlatformAPI().ReportRealTimeEvent("home", "goldmine", "upg");
}

void GoldMineDetailDialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    Dialog::Close(std::move(onComplete), isCloseAnim);
    // Runs right after the base call, without waiting for onComplete.
    TownView();
}

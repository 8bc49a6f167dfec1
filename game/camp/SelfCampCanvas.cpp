/*
 * Drives the home camp's screen: it fills in the wall, archer and currency displays, sells
 * upgrades, switches between castle and town, opens the dialogs and starts battles. Awake ties the
 * buttons to their commands, OnEnable and OnDisable hold the currency and level subscriptions, and
 * Start fills the screen and then offers a guide. An upgrade pays, changes the player's record and
 * then redraws from that record through InitUI, which also stores the costs the coin colours are
 * compared with. Starting a battle switches the camp scene off and destroys this canvas.
 */
#include "game/camp/SelfCampCanvas.h"

#include <cstdio>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/app/Timer.h"
#include "game/audio/SoundHelper.h"
#include "game/battle/BattleManager.h"
#include "game/battle/CameraController.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierPosMono.h"
#include "game/battle/WallBuilding.h"
#include "game/camp/BuildingCtrl.h"
#include "game/camp/GoldMineTile.h"
#include "game/camp/TileBase.h"
#include "game/data/SoldierAttStepModel.h"
#include "game/data/SoldierData.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/platform/FirebaseAnalyticsUtil.h"
#include "game/player/AttributeManager.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/BattleStatsDialog.h"
#include "game/screens/CommonGuideDialog.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/screens/GearListDialog.h"
#include "game/screens/RateUsDialog.h"
#include "game/screens/ShopDialog.h"
#include "game/screens/TalentsListDialog.h"
#include "game/screens/TipsDialog.h"
#include "game/screens/UpgradeTipsDialog.h"
#include "game/ui/CoinCollectionAnim.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SelfCampCanvas>("SelfCampCanvas"), true);

// Takes a Ref to a GameObject or to a component; for a component its GameObject is switched. An
// empty Ref is ignored, so optional widgets need no test at the call.
template <typename T> void Show(const engine::Ref<T>& ref, bool shown) {
    if (T* o = ref.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            o->SetActive(shown);
        else
            o->gameObject()->SetActive(shown);
    }
}

template <typename T> bool Shown(const engine::Ref<T>& ref) {
    if (T* o = ref.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return o->activeSelf();
        else
            return o->gameObject()->activeSelf();
    }
    return false;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get())
        t->SetText(std::move(value));
}

void Report(const std::string& category, const std::string& action, const std::string& label) {
    Core::Reg::PlatformAPI().ReportRealTimeEvent(category, action, label);
}

// Here id 1 is the wall and id 2 the archers. The result may be null, and callers then count the
// cost, health or attack as 0.
std::shared_ptr<SoldierAttStepModel> AttributeRow(int id, int level) {
    auto table = Tessel::Table::Table_SoldierAttribute::Ins();
    return table ? table->GetModel(id, level) : nullptr;
}

// Without the table this is 0, and the upgrade commands then stop at their maximum level test.
int MaxLevel(int id) {
    auto table = Tessel::Table::Table_SoldierAttribute::Ins();
    return table ? table->MaxLvByID(id) : 0;
}

void OnClick(const engine::Ref<engine::Button>& button, SelfCampCanvas* canvas,
             void (SelfCampCanvas::*command)()) {
    engine::Button* b = button.get();
    if (!b)
        return;
    engine::Ref<SelfCampCanvas> self(canvas);
    // The sound comes before the command because the command may destroy the canvas. It also plays
    // when the command then refuses, since Blocked is asked inside the commands.
    b->onClick.Subscribe([self, command] {
        if (self) {
            SoundHelper::Button();
            (self.get()->*command)();
        }
    });
}

// Counts as level 1 while no player data is loaded, so the labels and costs still have a row to
// look up.
int WallLevel() {
    return PlayerDataManager::Instance().playerData ? PlayerDataManager::Instance().GetHeroLevel(1) : 1;
}

int ArcherLevel() {
    return PlayerDataManager::Instance().playerData ? PlayerDataManager::Instance().GetWallArcherLv() : 1;
}

bool KeySet(const std::string& key) {
    return CPlayerPrefs::GetBool(key, false);
}
} // namespace

void SelfCampCanvas::Reflect(engine::TypeBuilder<SelfCampCanvas>& t) {
    (void)kRegistered;
    t.Base<CampCanvas>()
        .Field("startBtn", &SelfCampCanvas::startBtn)
        .Field("archerBtn", &SelfCampCanvas::archerBtn)
        .Field("wallBtn", &SelfCampCanvas::wallBtn)
        .Field("townTr", &SelfCampCanvas::townTr)
        .Field("battleStateBtn", &SelfCampCanvas::battleStateBtn)
        .Field("replayBtn", &SelfCampCanvas::replayBtn)
        .Field("newBuildTip", &SelfCampCanvas::newBuildTip)
        .Field("inoutTxt", &SelfCampCanvas::inoutTxt)
        .Field("inoutImage", &SelfCampCanvas::inoutImage)
        .Field("upgradeWallTr", &SelfCampCanvas::upgradeWallTr)
        .Field("upgradeArcherTr", &SelfCampCanvas::upgradeArcherTr)
        .Field("wallHpText", &SelfCampCanvas::wallHpText)
        .Field("wallMpText", &SelfCampCanvas::wallMpText)
        .Field("upgradeWallCoin", &SelfCampCanvas::upgradeWallCoin)
        .Field("wallLv", &SelfCampCanvas::wallLv)
        .Field("upgradeArcherCoin", &SelfCampCanvas::upgradeArcherCoin)
        .Field("archerLv", &SelfCampCanvas::archerLv)
        .Field("archerAtk", &SelfCampCanvas::archerAtk)
        .Field("addArcherImg", &SelfCampCanvas::addArcherImg)
        .Field("talentSpText", &SelfCampCanvas::talentSpText)
        .Field("contractsBgImg", &SelfCampCanvas::contractsBgImg)
        .Field("contractsIconImg", &SelfCampCanvas::contractsIconImg)
        .Field("contractsCountText", &SelfCampCanvas::contractsCountText)
        .Field("gearIconImg", &SelfCampCanvas::gearIconImg)
        .Field("view_Castle", &SelfCampCanvas::view_Castle)
        .Field("guideHand", &SelfCampCanvas::guideHand)
        .Field("coinTarget", &SelfCampCanvas::coinTarget)
        .Field("replayButton", &SelfCampCanvas::replayButton)
        .Field("townButton", &SelfCampCanvas::townButton)
        .Field("talentBtn", &SelfCampCanvas::talentBtn)
        .Field("gearBtn", &SelfCampCanvas::gearBtn)
        .Field("contractsBtn", &SelfCampCanvas::contractsBtn)
        .Field("gemBtn", &SelfCampCanvas::gemBtn)
        .Field("coinBtn", &SelfCampCanvas::coinBtn)
        .Field("levelTxt", &SelfCampCanvas::levelTxt);
}

// Null when no camp canvas is alive, and also when the live one is of another kind.
SelfCampCanvas* SelfCampCanvas::Ins_Self() {
    return dynamic_cast<SelfCampCanvas*>(CampCanvas::Current());
}

void SelfCampCanvas::Awake() {
    OnClick(startBtn, this, &SelfCampCanvas::BattleClick);
    OnClick(replayButton, this, &SelfCampCanvas::OnReplayClick);
    OnClick(wallBtn, this, &SelfCampCanvas::UpgradeWall);
    OnClick(archerBtn, this, &SelfCampCanvas::UpgradeArcher);
    OnClick(townButton, this, &SelfCampCanvas::InoutClick);
    OnClick(battleStateBtn, this, &SelfCampCanvas::OnStatsClick);
    OnClick(talentBtn, this, &SelfCampCanvas::OnTalentsClick);
    OnClick(gearBtn, this, &SelfCampCanvas::OnGearClick);
    OnClick(contractsBtn, this, &SelfCampCanvas::OnContractsClick);
    OnClick(gemBtn, this, &SelfCampCanvas::OnGemClick);
    OnClick(coinBtn, this, &SelfCampCanvas::OnCoinClick);
}

// The base call sets the interface camera first. A standing wall is given its data only while its
// heroId is 0, so one that is already set up is left alone.
void SelfCampCanvas::Start() {
    CampCanvas::Start();
    Core::Reg::PlatformAPI().HidePlatformSplash();
    // The wall standing in the camp shows the player's wall and archer levels.
    if (engine::World* world = engine::World::Current())
        if (WallBuilding* wall = world->FindObjectOfType<WallBuilding>())
            if (wall->soldierData.heroId == 0)
                wall->InitData(SoldierData(1, std::max(1, WallLevel())), false, false);
    // A long vertical swipe on the camp switches between the castle and the town.
    if (CameraController::hasIns()) {
        engine::Ref<SelfCampCanvas> self(this);
        swipeToken_ = CameraController::Instance()->EvtSwitchView.Subscribe([self](bool up) {
            if (self)
                self.get()->InoutFunc(up);
        });
        // Remembers which controller the token belongs to, so OnDestroy unsubscribes from that one
        // and not from whichever is current by then.
        swipeRig_ = CameraController::Instance();
    }
    // The order matters: InitUI decides which buttons are shown, and the guide then points at
    // them. OnLevelChange is called by hand because InitUI does not set the icons that depend on
    // the level.
    InitUI();
    OnLevelChange(LevelManager::currentSelectLevel);
    TryShowGuide();
}

void SelfCampCanvas::OnEnable() {
    // A second subscription would overwrite the tokens and leave the first handlers impossible to
    // remove.
    if (subscribed_)
        return;
    engine::Ref<SelfCampCanvas> self(this);
    CurrencyManager& money = CurrencyManager::Instance();
    pointsToken_ = money.EvtPointsChange.Subscribe([self](int points) {
        if (self)
            self.get()->RefreshPoint(points);
    });
    coinsToken_ = money.EvtMoneyChange.Subscribe([self](int coins) {
        if (self)
            self.get()->OnCoinsChange(coins);
    });
    levelToken_ = LevelManager::Instance().EvtLevelChange.Subscribe([self](int level) {
        if (self)
            self.get()->OnLevelChange(level);
    });
    subscribed_ = true;
}

void SelfCampCanvas::OnDisable() {
    if (!subscribed_)
        return;
    CurrencyManager& money = CurrencyManager::Instance();
    money.EvtPointsChange.Unsubscribe(pointsToken_);
    money.EvtMoneyChange.Unsubscribe(coinsToken_);
    LevelManager::Instance().EvtLevelChange.Unsubscribe(levelToken_);
    subscribed_ = false;
}

void SelfCampCanvas::OnDestroy() {
    // Does nothing if the canvas was already disabled, because subscribed_ is then false.
    OnDisable();
    if (CameraController* rig = swipeRig_.get())
        rig->EvtSwitchView.Unsubscribe(swipeToken_);
    // The badge's bounce loops without end, so it has to be stopped before its transform goes.
    if (engine::Text* badge = talentSpText.get())
        engine::Tween::KillTweensOf(badge->transform());
}

std::string SelfCampCanvas::LevelLabel(int level) {
    char buf[32];
    // Pads to four digits: level 7 gives "L0007:0007". Two ints of the greatest length still fit
    // in the 32 bytes.
    std::snprintf(buf, sizeof buf, "L%04d:%04d", level, level);
    return buf;
}

std::string SelfCampCanvas::WallHpLabel() {
    auto model = AttributeRow(1, WallLevel());
    const float base = model ? model->hp : 0;
    AttributeManager attributes = AttributeManager::Instance();
    // The flat gear bonus is added before the rate applies: base 1000, flat 200 and rate 0.1 give
    // 1200 * 1.1 = 1320.
    const float hp = (base + attributes.GetGearValueByType(AttributeType::CastleTotalHpAdd)) *
                     (1 + attributes.GetGearValueByType(AttributeType::CastleHpAddRate));
    return Utils::FormatGeneral(hp);
}

std::string SelfCampCanvas::WallMpLabel() {
    const float maxMp =
        PlayerDataManager::Instance().playerData ? PlayerDataManager::Instance().GetMaxMp() : 0;
    AttributeManager attributes = AttributeManager::Instance();
    // Unlike the health above, the flat bonus is not scaled: a maximum of 100, rate 0.2 and flat
    // 15 give 20 + 15 + 100 = 135. The label drops any fraction.
    const float mp = maxMp * attributes.GetTalentAndGearValue(AttributeType::MpAddRate) +
                     attributes.GetTalentAndGearValue(AttributeType::MpTotalAdd) + maxMp;
    return std::to_string(static_cast<int>(mp));
}

// Redraws from the player's record, so it must run after a level has been changed. It is called at
// the start and again after each upgrade.
void SelfCampCanvas::InitUI() {
    const int wall = WallLevel();
    wallModel = AttributeRow(1, wall);
    wallUpgradeCoins = wallModel ? wallModel->upgradeCost : 0;
    SetText(upgradeWallCoin, std::to_string(wallUpgradeCoins));
    SetText(wallLv, "Lv " + std::to_string(wall));
    SetWallHpMp(0, 0);

    const int archer = ArcherLevel();
    auto archerModel = AttributeRow(2, archer);
    archerUpgradeCoins = archerModel ? archerModel->upgradeCost : 0;
    SetText(upgradeArcherCoin, std::to_string(archerUpgradeCoins));
    SetText(archerLv, "Lv " + std::to_string(archer));
    // Below the limit an upgrade adds archers and the picture for that is shown; from the limit on
    // it raises damage, so the attack value takes its place.
    const bool damageUpgrades = archer >= WALL_ARCHER_MAX_COUNT_LEVEL;
    if (damageUpgrades) {
        // The attack is read from a row 19 levels lower, so archer level 25 shows the attack of
        // row 6. The cost above still comes from the row of the full level.
        auto row = AttributeRow(2, archer - 19);
        SetText(archerAtk, Utils::FormatGeneral(row ? row->atk : 0));
    }
    Show(archerAtk, damageUpgrades);
    Show(addArcherImg, !damageUpgrades);

    CurrencyManager& money = CurrencyManager::Instance();
    RefreshPoint(money.Points());
    // Has to follow the two cost assignments above, since the colours compare the coins with those
    // stored costs.
    OnCoinsChange(money.Coins());
    RefreshContractsCount();

    const int level = LevelManager::currentSelectLevel;
    SetText(levelTxt, "Level " + std::to_string(level));
    // Town shows from level 11, statistics from level 7 and replay from level 2, the first level
    // that has an earlier one to replay.
    Show(townTr, level > 10);
    Show(battleStateBtn, level > 6);
    Show(replayBtn, level > 1);
}

// The arguments are ignored: both labels are worked out again from the record and the attributes,
// so the zeros InitUI passes are not shown.
void SelfCampCanvas::SetWallHpMp(float, float) {
    SetText(wallHpText, WallHpLabel());
    SetText(wallMpText, WallMpLabel());
}

void SelfCampCanvas::RefreshPoint(int points) {
    engine::Text* badge = talentSpText.get();
    if (!badge)
        return;
    badge->SetText("SP:" + std::to_string(points));
    engine::GameObject* go = badge->gameObject();
    engine::Transform* t = badge->transform();
    // Acts only when the badge has to appear or vanish. Going from 2 points to 3 changes the text
    // and lets the running bounce go on undisturbed.
    if (points > 0 && !go->activeSelf()) {
        go->SetActive(true);
        engine::Tween::KillTweensOf(t);
        engine::Vector3 p = t->localPosition();
        // The height is reset because a bounce stopped halfway leaves the badge anywhere between
        // -70 and -55, and the new one would swing from there.
        p.y = -70;
        t->SetLocalPosition(p);
        engine::Tween::LocalMoveY(t, -55, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
    } else if (points <= 0 && go->activeSelf()) {
        engine::Tween::KillTweensOf(t);
        go->SetActive(false);
    }
}

void SelfCampCanvas::OnCoinsChange(int coins) {
    const engine::Color red(1, 0.25f, 0.2f, 1);
    const engine::Color white(1, 1, 1, 1);
    // Red only when the coins fall short: with a cost of 500, 499 is red and 500 is white, the
    // same test the upgrade commands make before they refuse.
    if (engine::Text* t = upgradeWallCoin.get())
        t->SetColor(coins < wallUpgradeCoins ? red : white);
    if (engine::Text* t = upgradeArcherCoin.get())
        t->SetColor(coins < archerUpgradeCoins ? red : white);
}

void SelfCampCanvas::RefreshContractsCount() {
    const int contracts = CurrencyManager::Instance().Contract();
    SetText(contractsCountText, std::to_string(contracts));
    // At zero the number is hidden rather than shown as 0.
    Show(contractsCountText, contracts > 0);
}

void SelfCampCanvas::OnLevelChange(int level) {
    SpriteManager& sprites = *SpriteManager::Instance();
    auto setSprite = [](const engine::Ref<engine::Image>& image, const SpriteManager::SpritePtr& sprite) {
        // Without a sprite the image keeps the one it has.
        if (engine::Image* i = image.get(); i && sprite)
            i->SetSprite(sprite->id());
    };
    // Levels up to 10 get one look and 11 onwards the other, matching the limit in
    // OnContractsClick.
    setSprite(contractsBgImg, sprites.GetBtnBgIcon(level <= 10));
    setSprite(contractsIconImg, sprites.GetContractsIcon(level <= 10));
    setSprite(gearIconImg, sprites.GetGearIcon(level < 16));
}

// Asked first by the commands that spend, open a dialog or start a battle, so that a tap cannot
// cut across a guide. The hand counts only while it is really visible, its parents included.
bool SelfCampCanvas::Blocked() const {
    return Core::Reg::IsInGuide || (guideHand && guideHand->activeInHierarchy());
}

void SelfCampCanvas::InoutClick() {
    if (Core::Reg::IsInGuide)
        return;
    InoutFunc(!inTown);
}

// The argument names the view to go to and does not toggle: a swipe passes its direction straight
// in, while the button passes the opposite of inTown. The views still switch their state when
// there is no camera controller.
void SelfCampCanvas::InoutFunc(bool gotoTown) {
    CameraController* rig = CameraController::hasIns() ? CameraController::Instance() : nullptr;
    if (gotoTown) {
        Show(view_Castle, false);
        if (rig)
            rig->MoveToView_Town();
        Show(newBuildTip, false);
        inTown = true;
        Report("home", "view_town", "");
    } else {
        Show(view_Castle, true);
        if (rig)
            rig->MoveToView_Castle();
        inTown = false;
        Report("home", "view_castle", "");
    }
    // The label names where the button leads, so inTown must already hold the new value: in town
    // it reads "Castle".
    SetText(inoutTxt, inTown ? "Castle" : "Town");
    if (engine::Image* icon = inoutImage.get())
        if (auto sprite = SpriteManager::Instance()->GetInoutIcon(inTown))
            icon->SetSprite(sprite->id());
}

void SelfCampCanvas::StartBattleScene(bool replay) {
    if (BuildingCtrl* town = BuildingCtrl::Instance())
        town->HideBuildPoint();
    // Brings the view back to the castle while the camp is still active. InoutClick refuses during
    // a guide, but both callers have already returned in that case.
    if (inTown)
        InoutClick();
    // Both flags are set before the battle scene is added, so they hold this battle's values by
    // the time it loads.
    LevelManager::isAttack = false;
    LevelManager::isReplay = replay;
    auto* scenes = Tessel::Scene::SceneMag::Instance();
    // The camp stays loaded under the battle but neither draws nor runs while the battle is up.
    engine::GameObject* camp = scenes && scenes->current ? scenes->current->obj.get() : nullptr;
    if (camp)
        camp->SetActive(false);
    if (scenes)
        scenes->AddScene(Tessel::Scene::Scenes::a_EnemyAttack);
}

void SelfCampCanvas::BattleClick() {
    if (Blocked())
        return;
    const int level = LevelManager::currentSelectLevel;
    StartBattleScene(false);
    Report("level_enter", "def", LevelLabel(level));
    Report("home", "defend", "");
    FirebaseAnalyticsUtil::LogNormalLevelStart();
    // Last, because the steps above still use this canvas; the battle runs without it.
    engine::Destroy(gameObject());
}

void SelfCampCanvas::OnReplayClick() {
    if (Blocked())
        return;
    const int level = LevelManager::currentSelectLevel;
    if (level < 2)
        return;
    StartBattleScene(true);
    // A replay is of the level before the selected one: with level 5 selected the label is
    // "L0004:0004". That is why levels below 2 return early.
    Report("level_enter", "replay", LevelLabel(level - 1));
    FirebaseAnalyticsUtil::LogNormalLevelStart();
    Report("home", "replay", "");
    engine::Destroy(gameObject());
}

void SelfCampCanvas::UpgradeWall() {
    if (Blocked())
        return;
    const int lv = WallLevel();
    if (lv >= MaxLevel(1)) {
        TipsDialog::ShowDialog("Max Lv", true, false);
        return;
    }
    // The row of the present level holds the price of leaving it, so going from 4 to 5 costs what
    // row 4 says.
    auto row = AttributeRow(1, lv);
    const int cost = row ? row->upgradeCost : 0;
    CurrencyManager& money = CurrencyManager::Instance();
    if (money.Coins() < cost) {
        TipsDialog::ShowDialog("Coins not enough", false, true);
        Report("home", "upgrade_wall", "0");
        return;
    }
    // Payment and the new level come before the refreshes, because RefreshWall, the build points
    // and InitUI all read the level back from the record.
    money.Reduce(UnitType::Coin, cost);
    PlayerDataManager::Instance().UpgradeHeroLevel(1);
    RefreshWall(true);
    if (SoldierPosMagr::hasIns())
        SoldierPosMagr::Instance()->RefreshMonosEnable();
    // A higher wall can open another build point, so the town checks its points again.
    if (BuildingCtrl* town = BuildingCtrl::Instance())
        town->RefreshBuildPoints();
    InitUI();
    ShowUpgradeTip(upgradeWallTr.get(), "Castle Upgrade");
    const int newLevel = lv + 1;
    // True for 20, 30, 40 and so on, the levels at which SelfBuildingCtrl opens a build point. The
    // saved key makes the tip appear for the first such upgrade only.
    if (newLevel >= 20 && newLevel % 10 == 0 && !KeySet(PrefKeys::UnlockBuilding)) {
        Show(newBuildTip, true);
        CPlayerPrefs::SetBool(PrefKeys::UnlockBuilding, true);
        CPlayerPrefs::Save();
    }
    Report("home", "upgrade_wall", "1");
    SoundHelper::LevelUp();
}

void SelfCampCanvas::UpgradeArcher() {
    if (Blocked())
        return;
    const int lv = ArcherLevel();
    if (lv >= MaxLevel(2)) {
        TipsDialog::ShowDialog("Max Lv", true, false);
        Report("home", "upgrade_archer", "0");
        return;
    }
    auto row = AttributeRow(2, lv);
    const int cost = row ? row->upgradeCost : 0;
    CurrencyManager& money = CurrencyManager::Instance();
    if (money.Coins() < cost) {
        TipsDialog::ShowDialog("Coins not enough", false, true);
        return;
    }
    // Chosen by the level before the upgrade, so the step that reaches the limit still announces
    // an added archer and the next one announces damage.
    ShowUpgradeTip(upgradeArcherTr.get(),
                   lv < WALL_ARCHER_MAX_COUNT_LEVEL ? "Archer Count\nAdd" : "Archer Damage\nupgrade");
    money.Reduce(UnitType::Coin, cost);
    PlayerDataManager::Instance().AddWallArcherLv();
    RefreshWall(false);
    InitUI();
    Report("home", "upgrade_archer", "1");
    SoundHelper::LevelUp();
}

// The wall is searched for on each call and may be absent. A wall upgrade sets it up again at the
// recorded level and keeps its side; an archer upgrade refreshes only the archers on it.
void SelfCampCanvas::RefreshWall(bool isWall) {
    engine::World* world = engine::World::Current();
    WallBuilding* wall = world ? world->FindObjectOfType<WallBuilding>() : nullptr;
    if (!wall)
        return;
    if (isWall)
        wall->InitData(SoldierData(1, WallLevel()), wall->isEnemy, true);
    else
        wall->RefreshArcher();
}

void SelfCampCanvas::OnTalentsClick() {
    if (Blocked())
        return;
    Report("home", "talent", "clk");
    TalentsListDialog::ShowDialog();
}

void SelfCampCanvas::OnGearClick() {
    if (Blocked())
        return;
    if (LevelManager::currentSelectLevel <= 14) {
        TipsDialog::ShowDialog("第20关解锁", true, false);
        return;
    }
    Report("home", "treasure", "");
    GearListDialog::ShowDialog();
}

void SelfCampCanvas::OnContractsClick() {
    if (Blocked())
        return;
    if (LevelManager::currentSelectLevel <= 10) {
        TipsDialog::ShowDialog("第11关解锁", true, false);
        return;
    }
    // The gold mine of the town takes contracts; without one there is nothing to open.
    BuildingCtrl* town = BuildingCtrl::Instance();
    if (!town)
        return;
    // Stops at the first gold mine and uses its own tap, so the dialog opens with the same upgrade
    // callback as a tap in the town.
    for (TileBase* tile : town->GetAllBuildingBases())
        if (tile->Type() == BuildingType::GoldMine) {
            if (auto* mine = dynamic_cast<GoldMineTile*>(tile))
                mine->Click3D();
            Show(view_Castle, false);
            inTown = true;
            Report("home", "contract", "");
            return;
        }
}

void SelfCampCanvas::OnStatsClick() {
    if (Blocked())
        return;
    BattleStatsDialog::ShowDialog();
    Report("home", "stat", "");
}

void SelfCampCanvas::OnGemClick() {
    if (Blocked())
        return;
    // The shop stays shut while a battle is running; a battle manager that exists but has not
    // started does not count.
    if (BattleManager* battle = BattleManager::Current(); battle && battle->startBattle)
        return;
    ShopDialog::ShowDialog(false);
}

void SelfCampCanvas::OnCoinClick() {
    if (Blocked())
        return;
    if (BattleManager* battle = BattleManager::Current(); battle && battle->startBattle)
        return;
    ShopDialog::ShowDialog(true);
}

void SelfCampCanvas::CoinCollection(int count) {
    if (engine::Transform* target = coinTarget.get()) {
        engine::Vector3 end = target->position();
        // Flattened to the same depth as the starting point, so the coins do not drift in z on
        // their way.
        end.z = 0;
        CoinCollectionAnim::Show(true, transform(), count, engine::Vector3(0, 0, 0), end);
    }
}

void SelfCampCanvas::ShowUpgradeTip(engine::Transform* from, const std::string& text) {
    UpgradeTipsDialog::ShowDialog(from, text);
}

void SelfCampCanvas::ShowSpotlight(engine::Transform* target, const std::string& text, float offsetX,
                                   float offsetY, const char* key) {
    // Returns before the key is saved, so a guide whose target is missing is not marked as seen
    // and can be offered again.
    if (!target)
        return;
    CommonGuideDialog::ShowDialog(target, target, text, nullptr, 1, false, 0, offsetX, offsetY, 90);
    CPlayerPrefs::SetBool(key, true);
    CPlayerPrefs::Save();
}

// Waits half a second and then looks for a unit to point at. Whatever is missing by then, the
// canvas, the grid or a suitable unit, ends the attempt without saving the key.
void SelfCampCanvas::ScheduleFailGuide() {
    engine::Ref<SelfCampCanvas> self(this);
    Timer::Schedule(
        0.5f,
        [self] {
            if (!self || !SoldierPosMagr::hasIns())
                return;
            // The first unit on the grid that can be levelled: not the wall, not the first hero.
            SoldierPosMagr* grid = SoldierPosMagr::Instance();
            int heroId = 0;
            SoldierBase* guided = nullptr;
            for (const auto& [pos, mono] : grid->monos) {
                // Positions may be empty, so both the position and its unit are tested before the
                // heroId is read.
                SoldierBase* unit = mono ? mono.get()->Soldier() : nullptr;
                if (unit && unit->soldierData.heroId != 1 && unit->soldierData.heroId != 30001) {
                    heroId = unit->soldierData.heroId;
                    guided = unit;
                    break;
                }
            }
            if (heroId == 0)
                return;
            // Undoes what is set further down once the guide is shown. It captures nothing of the
            // canvas, so it still works if the canvas has gone by the time the guide closes.
            auto onClose = [] {
                Core::Reg::IsInGuide = false;
                if (CameraController::hasIns())
                    CameraController::Instance()->SetEnableOperation(true);
            };
            const std::string text = "Some waves are hard. Let's upgrade and try again";
            // A set showFailGuide takes the place of the built-in dialog and reports by its result
            // whether it showed anything.
            const bool shown =
                showFailGuide
                    ? showFailGuide(heroId, text, onClose)
                    : DuriduriDragGuideDialog::Show(GameCamera::WorldToUiVector3(guided->transform()),
                                                    engine::Vector3::zero(), onClose, text) != nullptr;
            // IsInGuide may be raised only for a guide that really opened: onClose is what clears
            // it here, and while it is set Blocked refuses the camp's buttons.
            if (!shown)
                return;
            Core::Reg::IsInGuide = true;
            Core::Reg::GuideUpgHero = heroId;
            if (CameraController::hasIns())
                CameraController::Instance()->SetEnableOperation(false);
            CPlayerPrefs::SetBool(PrefKeys::FailGuide, true);
            CPlayerPrefs::Save();
        },
        this);
}

// The first matching rule wins, so one visit offers one guide at most. At level 16 with neither
// the town nor the gear key set the answer is 4, and the gear guide has to wait until the town key
// is set.
int SelfCampCanvas::GuideRuleFor(int level, bool lastBattleWon) {
    if (!KeySet(PrefKeys::StartGameGuide) && level == 1)
        return 1;
    // The first three rules fit one exact level each: a player who reaches level 3 without the
    // archer guide is not offered it later.
    if (!KeySet(PrefKeys::ArcherGuide) && level == 2)
        return 2;
    if (!KeySet(PrefKeys::WallGuide) && level == 3)
        return 3;
    if (!KeySet(PrefKeys::TownGuide) && level >= 11)
        return 4;
    if (!KeySet(PrefKeys::GearGuide) && level >= 16)
        return 5;
    if (!lastBattleWon && !KeySet(PrefKeys::FailGuide))
        return 6;
    // The key ends in the level, so being asked at level 20 does not prevent the question at level
    // 50.
    if (lastBattleWon && (level == 20 || level == 50) &&
        !KeySet(PrefKeys::RateUsGuidePrefix + std::to_string(level)))
        return 7;
    return 0;
}

void SelfCampCanvas::TryShowGuide() {
    const int level = LevelManager::currentSelectLevel;
    auto transformOf = [](const auto& ref) -> engine::Transform* {
        return ref ? ref.get()->transform() : nullptr;
    };
    switch (GuideRuleFor(level, Core::Reg::IsWin)) {
    case 1:
        ShowSpotlight(transformOf(startBtn), "", 0, 400, PrefKeys::StartGameGuide);
        break;
    case 2:
        ShowSpotlight(transformOf(archerBtn), "Upgrade archers for more damage", 150, -250,
                      PrefKeys::ArcherGuide);
        break;
    case 3:
        ShowSpotlight(transformOf(wallBtn), "Upgrade the castle for more stuff", 150, -450,
                      PrefKeys::WallGuide);
        break;
    case 4:
        Show(newBuildTip, true);
        break;
    // The horizontal offset depends on the screen's width: at 1080 it is 89 - 540 = -451.
    case 5:
        // The gear button holds the icon: the spotlight goes on the button so its press opens the list.
        ShowSpotlight(gearBtn ? transformOf(gearBtn) : transformOf(gearIconImg),
                      "Now you can buy some treasure", static_cast<float>(89 - engine::Screen::width() / 2),
                      0, PrefKeys::GearGuide);
        break;
    case 6:
        // Needs at least two grid positions and 750 coins, so that there is something to upgrade
        // and money for it. Otherwise the key stays unset and a later visit can try again.
        if (SoldierPosMagr::hasIns() && SoldierPosMagr::Instance()->monos.size() >= 2 &&
            CurrencyManager::Instance().Coins() >= 750)
            ScheduleFailGuide();
        break;
    case 7: {
        const std::string key = PrefKeys::RateUsGuidePrefix + std::to_string(level);
        RateUsDialog::ShowDialog(nullptr);
        // Saved as soon as the dialog is opened, whatever the player answers, so each of the two
        // levels asks once.
        CPlayerPrefs::SetBool(key, true);
        CPlayerPrefs::Save();
        break;
    }
    default:
        break;
    }
}

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/battle/CameraController.h"
#include "game/camp/CampCanvas.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine
struct SoldierAttStepModel;

// The home screen between battles: the wall and its archers with their levels, costs, hit points and mana,
// and the commands of the camp (the next battle, a replay, the two upgrades, talents, gear, contracts,
// statistics, the shop, and the switch between the castle and the town). Each time the camp opens it also
// decides which one-time guide to show.
class SelfCampCanvas : public CampCanvas {
public:
    static constexpr int WALL_ARCHER_MAX_COUNT_LEVEL = 20;
    static void Reflect(engine::TypeBuilder<SelfCampCanvas>& t);

    // Set in the template.
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> archerBtn;
    engine::Ref<engine::Button> wallBtn;
    engine::Ref<engine::Transform> townTr;
    engine::Ref<engine::Button> battleStateBtn;
    engine::Ref<engine::GameObject> replayBtn;
    engine::Ref<engine::GameObject> newBuildTip;
    engine::Ref<engine::Text> inoutTxt;
    engine::Ref<engine::Image> inoutImage;
    engine::Ref<engine::Transform> upgradeWallTr;
    engine::Ref<engine::Transform> upgradeArcherTr;
    engine::Ref<engine::Text> wallHpText;
    engine::Ref<engine::Text> wallMpText;
    engine::Ref<engine::Text> upgradeWallCoin;
    engine::Ref<engine::Text> wallLv;
    engine::Ref<engine::Text> upgradeArcherCoin;
    engine::Ref<engine::Text> archerLv;
    engine::Ref<engine::Text> archerAtk;
    engine::Ref<engine::Image> addArcherImg;
    engine::Ref<engine::Text> talentSpText;
    engine::Ref<engine::Image> contractsBgImg;
    engine::Ref<engine::Image> contractsIconImg;
    engine::Ref<engine::Text> contractsCountText;
    engine::Ref<engine::Image> gearIconImg;
    engine::Ref<engine::GameObject> view_Castle;
    engine::Ref<engine::GameObject> guideHand;
    engine::Ref<engine::Transform> coinTarget;
    // The buttons the template wires to the commands (the ones above are the Part's own references).
    engine::Ref<engine::Button> replayButton;
    engine::Ref<engine::Button> townButton;
    engine::Ref<engine::Button> talentBtn;
    engine::Ref<engine::Button> gearBtn;
    engine::Ref<engine::Button> contractsBtn;
    engine::Ref<engine::Button> gemBtn;
    engine::Ref<engine::Button> coinBtn;
    // The battle button's "Level N".
    engine::Ref<engine::Text> levelTxt;

    int wallUpgradeCoins = 0;
    int archerUpgradeCoins = 0;
    bool inTown = false;
    std::shared_ptr<SoldierAttStepModel> wallModel;

    // The live home camp, or none.
    static SelfCampCanvas* Ins_Self();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitUI();
    void SetWallHpMp(float hpChange = 0, float mpChange = 0);
    void RefreshPoint(int points);
    void OnCoinsChange(int coins);
    void RefreshContractsCount();
    void OnLevelChange(int level);
    void InoutClick();
    void InoutFunc(bool gotoTown);
    void BattleClick();
    void OnReplayClick();
    void UpgradeWall();
    void UpgradeArcher();
    void OnTalentsClick();
    void OnGearClick();
    void OnContractsClick();
    void OnStatsClick();
    void OnGemClick();
    void OnCoinClick();
    void RefreshWall(bool isWall);
    void CoinCollection(int count);
    void TryShowGuide();

    // What the labels show, for the rules that are easiest to read as numbers.
    static std::string WallHpLabel();
    static std::string WallMpLabel();
    // "L0007:0007": the level label of the level-enter analytics.
    static std::string LevelLabel(int level);

    // The one-time guide rule that applies on this visit (0 when none): the first of the table that holds.
    static int GuideRuleFor(int level, bool lastBattleWon);

    // Replaces the failure guide's drag hand (tests watch the guide through it): it gets the hero id, the
    // text and the close action, and says whether a guide was shown. Unset, the drag guide dialog points from
    // the unit to the screen's centre.
    static inline std::function<bool(int heroId, const std::string& text, std::function<void()> onClose)>
        showFailGuide;

private:
    // Commands are ignored while a guide runs or its hand is up.
    bool Blocked() const;
    void StartBattleScene(bool replay);
    void ShowSpotlight(engine::Transform* target, const std::string& text, float offsetX, float offsetY,
                       const char* key);
    void ScheduleFailGuide();
    void ShowUpgradeTip(engine::Transform* from, const std::string& text);

    engine::EventToken pointsToken_{};
    engine::EventToken coinsToken_{};
    engine::EventToken levelToken_{};
    bool subscribed_ = false;
    engine::EventToken swipeToken_{};
    engine::Ref<CameraController> swipeRig_;
};

/*
 * Runs a defend battle from the first spawn to the end dialog. Awake installs the feedback hooks
 * and starts the wave routine, which idles until the battle is started and then creates the
 * enemies one by one. Deaths arrive in OnDie, which pays the rewards and then either ends the
 * battle, when the wall fell, or asks CheckWin. The flag creating holds a win back while waves are
 * still coming, so the routine asks CheckWin itself once it is through. The first GameOver fixes
 * the result.
 */
#include "game/battle/EnemyAttackBattleMag.h"

#include "game/audio/SoundHelper.h"
#include "game/battle/GameEffectManager.h"
#include "game/battle/WallBuilding.h"
#include "game/screens/BattleCanvas.h"

#include "engine/core/ContentFault.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/AppEvent.h"
#include "game/app/Reg.h"
#include "game/app/Timer.h"
#include "game/battle/BattleStatsMagr.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierPosMono.h"
#include "game/battle/SoldierUtil.h"
#include "game/battle/UnitHooks.h"
#include "game/camp/BuildingCtrl.h"
#include "game/camp/CampManager.h"
#include "game/data/LevelDataModel.h"
#include "game/player/AttributeData.h"
#include "game/player/AttributeManager.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/screens/BattleCanvas.h"
#include "game/screens/GameEndDialog.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<EnemyAttackBattleMag>("EnemyAttackBattleMag"), true);

constexpr float kFirstSpawnDelay = 0.5f;
constexpr float kBossWaitFactor = 1.5f;
constexpr float kEndDialogDelay = 2;

} // namespace

std::string EnemyAttackBattleMag::LevelTable() {
    return "Levels/" + std::string(LevelDataModel::CLASS_NAME);
}

std::pair<float, float> EnemyAttackBattleMag::BandPauseRange(int level) {
    // The limits are inclusive: level 50 still draws from 0 to 0.5 seconds, level 51 from 0 to
    // 0.2.
    if (level <= 29)
        return {0.2f, 1.0f};
    if (level <= 50)
        return {0.0f, 0.5f};
    if (level <= 70)
        return {0.0f, 0.2f};
    return {0.0f, 0.01f};
}

float EnemyAttackBattleMag::BossSpawnX(int bossCount, float w) {
    if (bossCount <= 1)
        return 0;
    // Later bosses alternate between one third and two thirds of the line. With w 5 the second
    // stands at 5/3 - 2.5, about -0.83, and the third at about 0.83.
    return w * static_cast<float>((bossCount % 2) + 1) / 3 - w / 2;
}

void EnemyAttackBattleMag::Awake() {
    (void)kRegistered;
    BattleManager::Awake();
    // The spawn line and the wall are looked up by name beside the controller; when spawnTran is
    // not found, the reference set by the template stays.
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* t = parent->Find("spawnTran"))
            spawnTran = t;
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* t = parent->Find("Wall"))
            sceneWall_ = t->gameObject()->GetComponent<SoldierBase>();
    // The hooks set here are shared, not members of one battle. Their lambdas capture nothing, so
    // they hold no pointer to this controller, and OnDestroy empties them.
    UnitHooks::addStats = [](bool self, int id, float val, float /*atk*/) {
        BattleStatsMagr::AddData(self, id, val, EStatsType::Atk);
    };
    statsHookInstalled_ = true;
    // The battle's feedback: coins over a killed enemy, the cheer on a win, the wall's bar in the HUD.
    showKillCoinEffect = [](SoldierBase* target, int coin) {
        if (target)
            GameEffectManager::Instance().ShowKillCoinEffect(target->transform(), coin);
    };
    playVictoryCheer = [] { SoundHelper::WinCheer(); };
    // The injury cue of a hit unit; the cue itself keeps many hits in one moment to one sound.
    UnitHooks::playInjuredSound = [](SoldierBase*) { SoundHelper::Injured(); };
    // The wall is searched for at the time of the call, and nothing happens while there is no
    // canvas to show its bar.
    WallBuilding::onInitWallHp = [](float maxHp, bool isEnemy) {
        if (!BattleCanvas::hasIns())
            return;
        engine::World* world = engine::World::Current();
        WallBuilding* wall = world ? world->FindObjectOfType<WallBuilding>() : nullptr;
        BattleCanvas::Instance()->InitWallHp(wall, maxHp, isEnemy);
    };
    startTime_ = engine::Time::time();
    // The routine may start this early because it waits for startBattle before it reads the level.
    StartCoroutine(WaveRoutine());
}

void EnemyAttackBattleMag::Start() {
    BattleManager::Start();
}

void EnemyAttackBattleMag::OnDisable() {
    // The time scale is global, so a changed battle speed would otherwise carry over into whatever
    // runs next.
    engine::Time::SetTimeScale(1);
}

void EnemyAttackBattleMag::OnDestroy() {
    if (statsHookInstalled_)
        UnitHooks::addStats = {};
    showKillCoinEffect = {};
    playVictoryCheer = {};
    UnitHooks::playInjuredSound = {};
    WallBuilding::onInitWallHp = {};
}

void EnemyAttackBattleMag::StartBattle() {
    BattleStatsMagr::ResetData();
    // The camp's town, inactive under the battle, still gives its bonuses.
    BuildingCtrl* town = BuildingCtrl::Instance();
    if (town)
        town->StartBattle();
    BattleCanvas* canvas = BattleCanvas::Instance();
    if (canvas)
        canvas->StartBattle();
    // Must be taken before the town is destroyed at the end of this method. Without a town the
    // bonuses are the default ones.
    townAttribute = town ? town->HandAttributeOnBattle() : ::TownAttribute{};
    attributeData = std::make_shared<AttributeData>(AttributeManager::Instance().GetAllAttributeData());
    if (canvas)
        canvas->mpSpeedRate += GetAttributeByType(AttributeType::MpRecoverAddRate);
    // The flags and kill rates first, so the heroes started below see a running battle.
    BattleManager::StartBattle();
    if (SoldierBase* wall = sceneWall_.get()) {
        // A wall the camp has not set up yet takes the player's wall level.
        if (wall->soldierData.heroId == 0) {
            // Without a player record the wall gets level 1, and a stored level below 1 is raised
            // to 1.
            const int wallLevel =
                PlayerDataManager::Instance().playerData ? PlayerDataManager::Instance().GetHeroLevel(1) : 1;
            wall->InitData(SoldierData(1, std::max(1, wallLevel)), false, false);
        }
        wall->StartBattle();
        // OnDie recognises the loss by comparing the dead unit with wallBuilding, so the scene's
        // wall fills it when nothing else has.
        if (!wallBuilding)
            wallBuilding = wall;
    }
    if (SoldierPosMagr* grid = SoldierPosMagr::hasIns() ? SoldierPosMagr::Instance() : nullptr)
        grid->StartBattle();
    rewardCoins = 0;
    if (canvas) {
        const float baseMp =
            PlayerDataManager::Instance().playerData ? PlayerDataManager::Instance().GetMaxMp() : 0;
        // The rate applies to the base only, the flat bonus comes on top: base 100, rate 0.2 and
        // flat 10 give 130.
        canvas->InitMp(baseMp * (1 + GetAttributeByType(AttributeType::MpAddRate)) +
                       GetAttributeByType(AttributeType::MpTotalAdd));
    }
    // The camp is rebuilt from the record on the way home; its town has done its part.
    if (town)
        engine::Destroy(town->gameObject());
    if (CampManager::hasIns())
        engine::Destroy(CampManager::Instance()->gameObject());
}

engine::Routine EnemyAttackBattleMag::WaveRoutine() {
    // Set before the first wait, so that CheckWin decides nothing while units are still to come.
    creating = true;
    while (!startBattle)
        co_await engine::NextFrame{};
    std::shared_ptr<LevelDataModel> level = levelData ? levelData : LevelManager::LevelData();
    // A copy held by the routine itself: the references to single waves below stay valid across
    // the waits, even if the level data is replaced meanwhile.
    const std::vector<WavePosData> waves = level ? level->data : std::vector<WavePosData>{};
    int total = 0;
    // A negative count adds nothing here and gives no turn in the loop below, so the plan matches
    // what is attempted.
    for (const WavePosData& w : waves)
        total += std::max(0, w.count);
    enemiesPlanned = total;
    const int levelNumber = LevelManager::currentSelectLevel;
    // A level that fields nobody could only be "won" without a fight: broken content, never a result.
    if (total == 0)
        engine::ContentFault::Report(LevelTable(), "level " + std::to_string(levelNumber) +
                                                       (level ? " has no enemies" : " has no wave data"));
    if (BattleCanvas* canvas = BattleCanvas::Instance())
        canvas->InitWaveInfo(total);
    co_await engine::WaitForSeconds{kFirstSpawnDelay};

    int bossCount = 0;
    for (size_t wi = 0; wi < waves.size(); ++wi) {
        const WavePosData& wave = waves[wi];
        for (int i = 0; i < wave.count; ++i) {
            float x;
            if (wave.isBoss) {
                ++bossCount;
                x = BossSpawnX(bossCount, width);
            } else {
                x = engine::Random::Range(-width / 2, width / 2);
            }
            SoldierBase* unit =
                SoldierUtil::CreateSoldier(engine::Vector3(x, 0, 0), spawnTran.get(), wave.data, true);
            // Fetched again for each unit, since the routine has been suspended in between. The
            // HUD counts down for a failed creation too, because its total came from the planned
            // counts.
            BattleCanvas* canvas = BattleCanvas::Instance();
            if (canvas)
                canvas->ReduceWaveInfo();
            float r = 0;
            if (unit) {
                ++enemiesCreated;
                // Keeps hold of the enemy after it has left attackSoldiers to fight; AnyEnemyAlive
                // and BroadcastOver depend on this list.
                created_.emplace_back(unit);
                if (wave.isBoss) {
                    if (canvas)
                        canvas->InitBossHp(unit, unit->MaxHP());
                    isBossLevel = true;
                }
                unit->StartBattle();
                AddUnique(attackSoldiers, unit);
                r = unit->radius();
            } else {
                engine::ContentFault::Report(LevelTable(), "level " + std::to_string(levelNumber) +
                                                               ", group " + std::to_string(wi + 1) +
                                                               ": unit " + std::to_string(wave.data.heroId) +
                                                               " could not be created");
            }
            // Bigger units get more time to clear the line: radius 0.5 waits 0.6 to 0.75 seconds,
            // a boss of that size 0.9 to 1.125. A failed creation leaves r at 0 and so adds no
            // delay.
            float wait = engine::Random::Range(1.2f * r, 1.5f * r);
            if (wave.isBoss)
                wait *= kBossWaitFactor;
            co_await engine::WaitForSeconds{wait};
            if (isGameEnd)
                co_return;
        }
        // No pause follows the last wave, so only its last unit's own wait delays the final check.
        if (wi + 1 < waves.size()) {
            float t = wave.nextInterval;
            // An interval of -1 or less asks for a drawn pause, while 0 is a real interval. The
            // negated test sends a NaN to the draw as well.
            if (!(t > -1)) {
                const auto [lo, hi] = BandPauseRange(levelNumber);
                t = engine::Random::Range(lo, hi);
            }
            co_await engine::WaitForSeconds{t};
            if (isGameEnd) {
                creating = false;
                co_return;
            }
        }
    }
    creating = false;
    // The last enemies may already have died while the final wait ran; nobody else would decide then.
    CheckWin();
}

bool EnemyAttackBattleMag::AnyEnemyAlive() const {
    // An emptied reference counts as dead, so destroyed enemies do not block the win.
    for (const auto& ref : created_)
        if (SoldierBase* s = ref.get(); s && !s->isDead)
            return true;
    return false;
}

void EnemyAttackBattleMag::CheckWin() {
    if (isGameEnd || creating)
        return;
    // Enemies that never came were not beaten: such a battle is broken content (reported as the wave
    // routine met it) and pays nothing.
    if (enemiesCreated == 0 || enemiesCreated < enemiesPlanned)
        return;
    // The side list is checked besides created_, so an attacker listed by other code also has to
    // fall.
    for (const auto& ref : attackSoldiers)
        if (SoldierBase* s = ref.get(); s && !s->isDead)
            return;
    if (AnyEnemyAlive())
        return;
    GameOver(true, isBossLevel, false);
}

void EnemyAttackBattleMag::OnDie(SoldierBase* soldier) {
    if (!soldier)
        return;
    // CityGate casts the payload back to exactly SoldierBase*; a pointer of a derived type would
    // be ignored there.
    Core::Reg::EventDispatcher().DispatchEvent(
        Core::Events::AppEvent::Create(Core::Events::AppEventType::SOLDIER_DIE, soldier));
    // In a defend level the units flagged as enemies belong to the computer; in an attack level
    // the flag reads the other way round.
    const bool computerSide = soldier->isEnemy != IsAttackLevel();
    if (computerSide) {
        PlayerExpManager::Instance().AddExp(soldier->soldierData.exp * killExpRate);
        // Fractions are dropped: 3 coins at rate 1.5 pay 4. The wallet, the effect and the
        // battle's total all use this one number.
        const int coin = static_cast<int>(soldier->soldierData.killCoin * killCoinRate);
        CurrencyManager::Instance().Add(UnitType::Coin, coin);
        if (showKillCoinEffect)
            showKillCoinEffect(soldier, coin);
        rewardCoins += coin;
        ++enemiesKilled;
    }
    BattleManager::OnDie(soldier);
    // An unset wallBuilding cannot match, since soldier is known not to be null here.
    if (soldier == wallBuilding.get()) {
        GameOver(false, isBossLevel, false);
        return;
    }
    CheckWin();
}

void EnemyAttackBattleMag::GameOver(bool win, bool bossLevel, bool isAttack) {
    // Read before the base call, so this method knows whether it is the deciding one. Later calls
    // still reach the base but leave result, statistics and dialog alone.
    const bool first = !isGameEnd;
    BattleManager::GameOver(win, bossLevel, isAttack);
    if (!first)
        return;
    playerWin = win;
    resultTime = engine::Time::time() - startTime_;
    BattleStatsMagr::CalRate();
    if (win && playVictoryCheer)
        playVictoryCheer();
    // Copied into the timer's lambda, so coins from kills after the result do not show in the
    // dialog, and the lambda reads nothing from this controller.
    const int coins = rewardCoins;
    Timer::Schedule(
        kEndDialogDelay,
        [coins, win, bossLevel, isAttack] {
            engine::Time::SetTimeScale(1);
            GameEndDialog::ShowDialog(coins, win, bossLevel, isAttack);
        },
        this);
}

void EnemyAttackBattleMag::BroadcastOver(bool win) {
    if (SoldierBase* wall = wallBuilding.get())
        wall->GameOver(win);
    if (SoldierPosMagr::hasIns())
        for (auto& [pos, ref] : SoldierPosMagr::Instance()->monos)
            if (SoldierPosMono* mono = ref.get())
                mono->GameOver(win);
    // The loops run over copies, so a unit that changes the side lists while it hears the result
    // cannot upset them.
    const SideList defence = defenceSoldiers;
    for (const auto& ref : defence)
        if (SoldierBase* s = ref.get())
            s->GameOver(win);
    // Attackers are told the opposite: the player's win is their defeat.
    const SideList attack = attackSoldiers;
    for (const auto& ref : attack)
        if (SoldierBase* s = ref.get())
            s->GameOver(!win);
    // Enemies being fought have left the side list; they hear the result too.
    const auto created = created_;
    // Checked against the copied list, so an enemy already told above is not told twice.
    for (const auto& ref : created)
        if (SoldierBase* s = ref.get(); s && !BattleManager::Contains(attack, s))
            s->GameOver(!win);
}

/*
 * Plays the game headless to measure its balance. RunSim loads the policies and forks one worker
 * process per policy and seed; in it PlayRun plays the levels in order, letting a CampVisit spend
 * before a battle, and writes the rows to levels.csv. Progress travels to the parent as text lines
 * on a pipe, while the results travel through the CSV, which the parent reads back once the
 * workers have ended. It then prints the summary, checks the curve against the bands and draws the
 * plots. Workers depend on process-wide game state and a replaced device clock, so two runs cannot
 * share a process.
 */
#include "desktop/Simulator.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/BattleRunner.h"
#include "desktop/CommandLine.h"
#include "desktop/SimPlot.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/io/DataDirectory.h"
#include "game/app/Reg.h"
#include "game/battle/SoldierPosMono.h"
#include "game/camp/BuildingPosMono.h"
#include "game/camp/GoldMineTile.h"
#include "game/camp/SelfCampCanvas.h"
#include "game/data/RoleCategoryAsset.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/AttributeManager.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/screens/AutoBattleConfirmDialog.h"
#include "game/screens/EnemyAttackBattleCanvas.h"
#include "game/screens/GearDetailDialog.h"
#include "game/screens/GoldMineDetailDialog.h"
#include "game/screens/HeroDetailDialog.h"
#include "game/screens/TalentItem.h"
#include "game/screens/TalentsListDialog.h"
#include "game/screens/TownDetailDialog.h"
#include "game/ui/Dialog.h"
#include "game/util/GameConstant.h"
#include "game/util/TimeUtil.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

// The wall's and the wall archers' unit ids in the player record and the attribute tables.
constexpr int kWallId = 1;
constexpr int kArcherId = 2;

// Camp frames a spending command is given to settle (dialogs closed, saves written).
void Settle(engine::World& world) {
    Dialog::CloseAllDialogs(false);
    world.Step(engine::World::kFixedStep);
}

// One thing coins can buy now, and the command that buys it.
struct Step {
    // Has to be one of SimPolicy::Kinds(), as the weight is looked up by it.
    std::string kind;
    // 0 stands for a free move; a negative value, as Price gives for a missing table row, makes
    // Run pass the step over.
    int cost = 0;
    // Looks up the camp or opens the dialog when called, and holds copies of the unit, building or
    // gear data, so it does not depend on pointers from the time the step was listed.
    std::function<void()> buy;
};

// Spending of one camp visit: what a player of the policy taps between two battles.
class CampVisit {
public:
    // Keeps references, so the policy and the world must outlive the visit.
    CampVisit(const SimPolicy& policy, engine::World& world) : policy_(policy), world_(world) {}

    // Summed from the drop in the purse around a purchase rather than from the listed price, so a
    // refused command adds nothing.
    int64_t coinsSpent = 0;
    int64_t diamondsSpent = 0;

    void Run() {
        SelfCampCanvas* camp = SelfCampCanvas::Ins_Self();
        if (!camp)
            return;
        // Comes before the coin loop because a filled position is offered an upgrade there, while
        // an empty one is offered a new unit.
        PlaceOwnedUnits();
        RaiseTalents();
        if (policy_.goldMine && LevelManager::currentMaxLevel > GameConstant::TOWN_UNLOCK_LEVEL)
            LevelGoldMine();
        // Buy the step of the lowest price / weight while one is affordable; a step whose command changed
        // nothing (a refusal) is not offered again on this visit.
        std::map<std::string, int> refused;
        // Free steps are not entered in refused, so this bound is what ends the visit if one keeps
        // being offered without effect.
        for (int guard = 0; guard < 2000; ++guard) {
            CurrencyManager& money = CurrencyManager::Instance();
            // Read afresh in each round: with 500 coins and keep_coins at 100, steps up to 400 are
            // in reach, and after spending 150 the limit is 250.
            const int budget = money.Coins() - policy_.keepCoins;
            std::optional<Step> best;
            double bestScore = 0;
            // The list is rebuilt in each round, since a purchase changes levels, prices and free
            // positions.
            for (Step& s : Steps()) {
                const double w = policy_.Weight(s.kind);
                // The refusal is stored under kind and price together, so a step comes back into
                // play once its price has changed.
                if (w <= 0 || s.cost < 0 || s.cost > budget || refused.count(s.kind + std::to_string(s.cost)))
                    continue;
                // A tower step of 110 at weight 1.0 scores 110 and loses to a hero step of 120 at
                // weight 1.2, which scores 100. On equal scores the step listed first by Steps()
                // stays.
                const double score = s.cost / w;
                if (!best || score < bestScore) {
                    // A copy, because the list that s refers to is gone after the loop.
                    best = s;
                    bestScore = score;
                }
            }
            if (!best)
                break;
            const int before = money.Coins();
            best->buy();
            Settle(world_);
            const int after = CurrencyManager::Instance().Coins();
            // A priced step that did not lower the coins was refused. A free step is exempt, as an
            // unchanged purse is its normal outcome.
            if (after >= before && best->cost > 0)
                refused[best->kind + std::to_string(best->cost)] = 1;
            // The lower limit of 0 keeps a gain in coins during the step from being booked as
            // negative spending.
            coinsSpent += std::max(0, before - after);
        }
    }

private:
    const SimPolicy& policy_;
    engine::World& world_;

    // The row of the level the unit stands at holds the price of the next one. A missing table or
    // row gives -1, which callers treat as "not for sale".
    static int Price(int id, int lv) {
        auto attrs = Tessel::Table::Table_SoldierAttribute::Ins();
        auto row = attrs ? attrs->GetModel(id, lv) : nullptr;
        return row ? row->upgradeCost : -1;
    }
    // Without the table this is 0, so the "level below maximum" tests in Steps() fail and no
    // upgrade is offered.
    static int MaxLevel(int id) {
        auto attrs = Tessel::Table::Table_SoldierAttribute::Ins();
        return attrs ? attrs->MaxLvByID(id) : 0;
    }
    // The words must match SimPolicy::Kinds(), or the step would weigh 0. Other roles give an
    // empty string, which Steps() skips.
    static std::string KindOf(RoleCategory role) {
        switch (role) {
        case RoleCategory::Hero:
            return "hero";
        case RoleCategory::Tower:
            return "tower";
        case RoleCategory::Soldier:
            return "soldier";
        default:
            return "";
        }
    }
    // The open deployment positions of the camp, in position order.
    std::vector<SoldierPosMono*> OpenPositions() const {
        std::vector<SoldierPosMono*> out;
        for (SoldierPosMono* m : world_.FindObjectsOfType<SoldierPosMono>(false))
            if (!m->enemy && m->Clickable())
                out.push_back(m);
        // A fixed order makes the purchases independent of the order in which the world finds its
        // objects, which a repeatable run needs.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->pos < b->pos; });
        return out;
    }
    static RoleCategory RoleOf(int id) {
        const RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
        return asset ? asset->IsRoleCategory(static_cast<ArmyType>(id)) : RoleCategory::None;
    }

    // Owned units standing nowhere go to an empty open position of their kind (free, so always first).
    void PlaceOwnedUnits() {
        PlayerDataManager& pdm = PlayerDataManager::Instance();
        for (SoldierPosMono* m : OpenPositions()) {
            // Asked anew for each position, as the placements made earlier in this loop have
            // changed the record.
            if (!pdm.playerData || pdm.GetHeroDataByPos(m->pos))
                continue;
            // A level above 0 marks an owned unit, a negative position one that stands nowhere.
            // The first match in the record's order is taken.
            for (const HeroData& h : pdm.playerData->heroes)
                if (h.lv > 0 && h.pos < 0 && RoleOf(h.heroId) == m->roleCategory) {
                    if (HeroDetailDialog* d = HeroDetailDialog::ShowDialog(m->pos, h, nullptr))
                        d->OnEquipClick();
                    Settle(world_);
                    // Ends the walk through the heroes at once: the position is filled, and the
                    // dialog has just worked on the record that h refers to.
                    break;
                }
        }
    }

    // Lists what could be bought with the record as it stands, without looking at the purse; Run
    // filters by budget and weight. Wall, archers and town give at most one step apiece, a
    // deployment position at most one, and gear one for each piece still to be had.
    std::vector<Step> Steps() {
        std::vector<Step> steps;
        SelfCampCanvas* camp = SelfCampCanvas::Ins_Self();
        PlayerDataManager& pdm = PlayerDataManager::Instance();
        if (!camp || !pdm.playerData)
            return steps;
        const int wallLv = pdm.GetHeroLevel(kWallId);
        if (wallLv < MaxLevel(kWallId))
            steps.push_back({"wall", Price(kWallId, wallLv), [] {
                                 // Fetched again at the time of purchase instead of capturing the
                                 // pointer from above.
                                 if (SelfCampCanvas* c = SelfCampCanvas::Ins_Self())
                                     c->UpgradeWall();
                             }});
        const int archerLv = pdm.GetWallArcherLv();
        if (archerLv < MaxLevel(kArcherId))
            steps.push_back({"archer", Price(kArcherId, archerLv), [] {
                                 if (SelfCampCanvas* c = SelfCampCanvas::Ins_Self())
                                     c->UpgradeArcher();
                             }});
        for (SoldierPosMono* m : OpenPositions()) {
            const std::string kind = KindOf(m->roleCategory);
            if (kind.empty())
                continue;
            const int pos = m->pos;
            if (const HeroData* placed = pdm.GetHeroDataByPos(pos)) {
                if (placed->lv < MaxLevel(placed->heroId)) {
                    // Copied out of the record for the command, since placed is a pointer that
                    // need not hold until the step is bought.
                    const HeroData h = *placed;
                    steps.push_back({kind, Price(h.heroId, h.lv), [pos, h] {
                                         if (HeroDetailDialog* d =
                                                 HeroDetailDialog::ShowDialog(pos, h, nullptr))
                                             d->OnUpgradeClick();
                                     }});
                }
                // A filled position is done here even when its unit is at the top level: no other
                // unit is offered for it.
                continue;
            }
            // An empty position: the cheapest unit of its kind the player may buy.
            std::optional<HeroData> cheapest;
            // Has a meaning only once cheapest is set, which is why the comparison below tests
            // that first.
            int cheapestCost = 0;
            for (const HeroData& h : pdm.playerData->heroes) {
                // Owned units are left out because PlaceOwnedUnits deals with them; what remains
                // is unlocked, not yet bought and of the position's role.
                if (h.lv > 0 || !h.unlock || RoleOf(h.heroId) != m->roleCategory)
                    continue;
                // The level 0 row carries the price of obtaining the unit.
                const int cost = Price(h.heroId, 0);
                if (cost >= 0 && (!cheapest || cost < cheapestCost)) {
                    cheapest = h;
                    cheapestCost = cost;
                }
            }
            if (cheapest) {
                // Captured by value together with the position, so the dialog opens for exactly
                // the unit that was priced.
                const HeroData h = *cheapest;
                steps.push_back({kind, cheapestCost, [pos, h] {
                                     if (HeroDetailDialog* d = HeroDetailDialog::ShowDialog(pos, h, nullptr))
                                         d->OnBuyClick();
                                 }});
            }
        }
        if (LevelManager::currentMaxLevel > GameConstant::TOWN_UNLOCK_LEVEL)
            TownSteps(steps);
        // Gear opens on reaching its level, whereas the town above needs a level beyond its own
        // constant.
        if (LevelManager::currentMaxLevel >= GameConstant::GEAR_UNLOCK_LEVEL) {
            AttributeManager manager = AttributeManager::Instance();
            for (const GearInfo& g : manager.AllGear())
                if (!g.IsUnlock() && g.UpgradeCost() > 0) {
                    // The loop's reference ends with the loop, so the command takes its own copy.
                    const GearInfo gear = g;
                    steps.push_back({"gear", g.UpgradeCost(), [gear] {
                                         if (GearDetailDialog* d = GearDetailDialog::ShowDialog(gear))
                                             d->OnBuyClick();
                                     }});
                }
        }
        return steps;
    }

    // An open, empty build point takes the cheapest building not yet built; a built one standing nowhere
    // is placed there for free.
    void TownSteps(std::vector<Step>& steps) {
        PlayerDataManager& pdm = PlayerDataManager::Instance();
        for (BuildingPosMono* p : world_.FindObjectsOfType<BuildingPosMono>(true)) {
            if (p->enemy || p->isLock || p->pos <= 100 || p->data)
                continue;
            const int pos = p->pos;
            std::optional<TileData> cheapest;
            int cheapestCost = 0;
            for (const TileData& b : pdm.playerData->buildings) {
                // A building that already has a position is in use and is no candidate.
                if (!b.canSwap || b.pos >= 0)
                    continue;
                // One that is already built costs 0 here and therefore wins over a building with a
                // price above 0. Of equal prices the first in the record stays.
                const int cost = b.lv > 0 ? 0 : Price(static_cast<int>(b.buildingType), 1);
                if (cost >= 0 && (!cheapest || cost < cheapestCost)) {
                    cheapest = b;
                    cheapestCost = cost;
                }
            }
            // The candidates do not depend on the build point, so when this one finds none the
            // others would not either.
            if (!cheapest)
                return;
            const TileData tile = *cheapest;
            steps.push_back({"town", cheapestCost, [pos, tile] {
                                 if (TownDetailDialog* d = TownDetailDialog::ShowDialog(pos, tile, nullptr)) {
                                     // The same test that set the price to 0 above decides between
                                     // placing and buying.
                                     if (tile.lv > 0)
                                         d->OnEquipClick();
                                     else
                                         d->OnBuyClick();
                                 }
                             }});
            // One building point at a time: the next visit of the loop sees the town as it then stands.
            return;
        }
    }

    // Skill points go round the policy's talents, one each in turn, skipping those at the top level.
    void RaiseTalents() {
        // Without points or listed talents the dialog is not opened at all.
        if (policy_.talents.empty() || CurrencyManager::Instance().Points() <= 0)
            return;
        TalentsListDialog* dialog = TalentsListDialog::ShowDialog();
        if (!dialog)
            return;
        // Filled while the dialog is open; the items stay in use until Settle closes it at the
        // end.
        std::map<int, TalentItem*> items;
        for (TalentItem* item : world_.FindObjectsOfType<TalentItem>(true))
            items[item->attributeInfo.Id()] = item;
        for (int guard = 0; guard < 200 && CurrencyManager::Instance().Points() > 0; ++guard) {
            TalentItem* lowest = nullptr;
            for (int id : policy_.talents) {
                // An id without an item on the dialog is skipped, as is a talent at the top level.
                auto it = items.find(id);
                if (it == items.end() || it->second->attributeInfo.Level() >= TalentItem::kMaxLevel)
                    continue;
                // With talents 3 and 5 at levels 2 and 1 the next point goes to 5. At 2 and 2 it
                // goes to whichever the policy lists first, because a tie does not replace the
                // earlier one.
                if (!lowest || it->second->attributeInfo.Level() < lowest->attributeInfo.Level())
                    lowest = it->second;
            }
            if (!lowest)
                break;
            const int before = CurrencyManager::Instance().Points();
            dialog->Choose(lowest);
            dialog->OnUpgradeClick();
            // The points did not go down, so the upgrade was refused; trying the same talent again
            // would change nothing.
            if (CurrencyManager::Instance().Points() >= before)
                break;
        }
        Settle(world_);
    }

    // The gold mine's dialog, opened by a tap on the mine, levels it while diamonds and contracts cover it.
    void LevelGoldMine() {
        // A round raises the mine by one level, and the bound limits how many rounds a visit can
        // take.
        for (int guard = 0; guard < 50; ++guard) {
            std::vector<GoldMineTile*> mines = world_.FindObjectsOfType<GoldMineTile>(false);
            if (mines.empty())
                return;
            // The dialog is opened anew in each round, since Settle closes it at the end of the
            // last one.
            mines.front()->Click3D();
            std::vector<GoldMineDetailDialog*> open = world_.FindObjectsOfType<GoldMineDetailDialog>(false);
            if (open.empty())
                return;
            GoldMineDetailDialog* d = open.front();
            CurrencyManager& money = CurrencyManager::Instance();
            // Decided before the click and kept, because the click changes both the level and the
            // purse that the test reads.
            const bool affordable = d->level < d->maxLevel && money.Diamond() >= d->upgradeDiamond &&
                                    money.Contract() >= d->upgradeContract;
            const int before = money.Diamond();
            if (affordable)
                d->OnUpgradeClick();
            diamondsSpent += std::max(0, before - CurrencyManager::Instance().Diamond());
            Settle(world_);
            // Tested after Settle, so the last dialog, in which nothing could be bought, is closed
            // as well.
            if (!affordable)
                return;
        }
    }
};

// How far one run has come, as its worker tells the parent on a pipe: "level attempt" per battle.
struct Progress {
    std::string name;
    int level = 0;
    int attempt = 0;
    // Levels counted as dealt with, for the total and the time estimate. It jumps to the last
    // level when a run ends early, so a stuck run does not hold the total back.
    int done = 0;
    // Set once the pipe has closed and the process has been waited for; the run then drops out of
    // the progress line.
    bool finished = false;
    // Keeps the blank that follows the word "error" in the message, which is why it is printed
    // right after a colon.
    std::string error;
};

// Policy "reference" with seed 3 gives "reference-s3". It also names the run's folder, so policy
// names must differ within one call.
std::string RunName(const SimPolicy& policy, uint32_t seed) {
    return policy.name + "-s" + std::to_string(seed);
}

// One run from a fresh record, in this process. Writes OUT/<run>/levels.csv; tells progress on fd.
int PlayRun(const SimPolicy& policy, uint32_t seed, const SimOptions& options, int fd) {
    // The line break ends a message; the parent collects bytes until it sees one.
    auto tell = [fd](const std::string& line) {
        const std::string l = line + "\n";
        if (::write(fd, l.data(), l.size()) < 0) {
            // The parent is gone; the run goes on and its files still count.
        }
    };
    const fs::path runDir = fs::path(options.out) / RunName(policy, seed);
    const fs::path dataDir = runDir / "data";
    std::error_code ec;
    // Removing the old data is what makes the record fresh; otherwise a repeated call would carry
    // on from the last one's saves.
    fs::remove_all(dataDir, ec);
    fs::create_directories(runDir, ec);
    // Create and Lock both answer with an empty string on success and with the reason otherwise.
    if (std::string why = engine::DataDirectory::Create(dataDir.string()); !why.empty()) {
        tell("error cannot create the data directory " + dataDir.string() + ": " + why);
        return 1;
    }
    if (std::string why = engine::DataDirectory::Lock(dataDir.string()); !why.empty()) {
        tell("error " + why);
        return 1;
    }
    engine::Application::SetPersistentDataPath(dataDir.string());

    // The run's own device clock, from a fixed date: it stands still while the game runs and moves on by
    // the policy's hours away before every visit after the first, so the gold mine pays exactly those hours
    // (the device clock made it pay a few milliseconds more, now and then a coin) and a run repeats.
    // Each run has a process of its own, so the clock is the run's alone.
    auto simNow = std::make_shared<std::chrono::system_clock::time_point>(
        std::chrono::sys_days{std::chrono::year{2026} / 1 / 1});
    // The lambda holds a share of simNow, so the time point lives as long as the clock that reads
    // it.
    Foundation::TimeUtil::SetDeviceClock([simNow] { return *simNow; });

    std::vector<SimLevelRow> rows;
    // The purse after the last battle, from which the next earnings are measured. Both are empty
    // until the first camp visit, and session uses that to tell the first visit from later ones.
    std::optional<int64_t> coins, diamonds;
    // Counts the battles of the whole run, replays included. Seed 1 gives its first two battles
    // 7920 and 7921, seed 2 begins at 15839, so neighbouring runs share no battle seed until one
    // has played more than 7919 battles.
    uint32_t battle = 0;
    // One camp visit and the battle after it.
    auto session = [&](int campLevel, bool replay, SimLevelRow& row) -> std::optional<BattleSummary> {
        BattleRunOptions o;
        o.level = campLevel;
        o.replay = replay;
        o.autoBattle = true;
        // Every battle its own seed, so a retry is a new battle and the whole run is still reproducible.
        o.seed = seed * 7919u + (++battle);
        o.maxGameSeconds = 1800;
        // Taken before PlayBattle starts, because inCamp fills coins during the call.
        const bool firstVisit = !coins;
        // The hooks set here and below capture locals of this call by reference, so they may run
        // only while PlayBattle does. Hours may be fractional: 1.5 moves the clock on by 5400
        // seconds.
        o.onWorldCreated = [&](engine::World&) {
            // The game was closed for the policy's hours since the last visit: the mine pays them on set-up.
            if (!firstVisit)
                *simNow += std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::duration<double, std::ratio<3600>>(policy.offlineHours));
        };
        int64_t spentCoins = 0, spentDiamonds = 0;
        o.inCamp = [&](engine::World& world) {
            CurrencyManager& money = CurrencyManager::Instance();
            // The starting purse is read before the visit spends from it, so the coins of a fresh
            // record do not count as earned.
            if (!coins) {
                coins = money.Coins();
                diamonds = money.Diamond();
            }
            CampVisit visit(policy, world);
            visit.Run();
            spentCoins += visit.coinsSpent;
            spentDiamonds += visit.diamondsSpent;
            PlayerDataManager& pdm = PlayerDataManager::Instance();
            // Set anew rather than added up, as a retry visits the camp again and the row should
            // show the state before its last battle. The wall is not counted as a placed unit.
            row.unitsPlaced = 0;
            if (pdm.playerData)
                for (const HeroData& h : pdm.playerData->heroes)
                    row.unitsPlaced += h.heroId != kWallId && h.lv > 0 && h.pos > 0 ? 1 : 0;
            row.wallLevel = pdm.GetHeroLevel(kWallId);
            row.archerLevel = pdm.GetWallArcherLv();
        };
        // The leftover coins buy the auto battle, through the HUD's button and its confirmation.
        bool autoTried =
            !policy.buyAutoBattle || (replay ? campLevel - 1 : campLevel) < GameConstant::AUTO_UNLOCK_LEVEL;
        // Waits frame by frame until the HUD exists, then tries once. autoTried starts out true
        // when the policy does not buy the auto battle or the level played lies below its unlock,
        // and the hook then does nothing.
        o.afterFrame = [&](engine::World& world) {
            if (autoTried)
                return;
            std::vector<EnemyAttackBattleCanvas*> hud =
                world.FindObjectsOfType<EnemyAttackBattleCanvas>(false);
            if (hud.empty())
                return;
            autoTried = true;
            // The flag is down just for the click and its dialog; it is raised again below whether
            // or not the purchase went through.
            Core::Reg::IsAutoBattle = false;
            hud.front()->OnAutoBattleCLick();
            std::vector<AutoBattleConfirmDialog*> ask =
                world.FindObjectsOfType<AutoBattleConfirmDialog>(false);
            if (!ask.empty()) {
                CurrencyManager& money = CurrencyManager::Instance();
                const int before = money.Coins();
                ask.front()->ChooseCoin();
                // The price is asked after coins were chosen as the means of payment. keepCoins
                // does not limit this purchase.
                if (ask.front()->Price() >= 0 && ask.front()->Price() <= money.Coins())
                    ask.front()->Confirm();
                else
                    ask.front()->Close();
                // Joins the camp's spending, so the earnings below are corrected for it too.
                spentCoins += std::max(0, before - CurrencyManager::Instance().Coins());
            }
            // Not bought: the reference player still taps every hero whose skill is ready.
            Core::Reg::IsAutoBattle = true;
        };
        std::string error;
        // An empty result means the battle could not be played. A lost battle is a normal result
        // with win unset.
        std::optional<BattleSummary> s = PlayBattle(o, &error);
        if (!s) {
            // A replay is fought one level below the camp level, and the message names the level
            // actually fought.
            tell("error level " + std::to_string(replay ? campLevel - 1 : campLevel) + ": " + error);
            return std::nullopt;
        }
        // Added up, because one row gathers the attempts at its level.
        row.coinsSpent += spentCoins;
        row.diamondsSpent += spentDiamonds;
        // What was spent is added back to the change in the purse: from 100 coins, with 70 spent
        // and 250 at the end, 250 - 100 + 70 = 220 were earned. The mine's payment before a later
        // visit is part of this sum.
        row.coinsEarned += s->coins - *coins + spentCoins;
        row.diamondsEarned += s->diamonds - *diamonds + spentDiamonds;
        // The base moves on after a replay as well, so its income is not counted again in the next
        // attempt.
        coins = s->coins;
        diamonds = s->diamonds;
        row.playerLevel = s->playerLevel;
        return s;
    };

    // A steady clock measures the real playing time, apart from the simulated device clock.
    const auto started = std::chrono::steady_clock::now();
    // Starts at 1 even when the report starts later, since the later levels depend on what was
    // earned and bought before them.
    for (int level = 1; level <= options.lastLevel; ++level) {
        SimLevelRow row;
        row.level = level;
        while (true) {
            ++row.attempts;
            // Sent before the battle, so the parent shows the attempt that is being played.
            tell("level " + std::to_string(level) + " " + std::to_string(row.attempts));
            std::optional<BattleSummary> s = session(level, false, row);
            if (!s)
                return 1;
            // This and the two values below are overwritten by each attempt, so the row ends up
            // describing the last battle.
            row.boss = s->boss;
            // A share of the full wall, from 0 to 1; a wall without maximum hit points counts as
            // 0.
            row.wallLeft = s->wallMaxHp > 0 ? s->wallHp / s->wallMaxHp : 0;
            row.battleSeconds = s->seconds;
            if (s->win) {
                row.wins = 1;
                break;
            }
            // Tested before the replay, so no replay follows the last attempt: with 10 attempts, a
            // level from 2 on that is never won has 9 replays.
            if (row.attempts >= policy.maxAttempts)
                break;
            // As a player would: the level before pays again, then the hard one is tried once more.
            if (level >= 2) {
                ++row.replays;
                // Catches what session writes about the replay. The coins and diamonds are moved
                // to the real row, while the camp state in it is dropped, as the next attempt
                // records its own.
                SimLevelRow scratch;
                if (!session(level, true, scratch))
                    return 1;
                row.coinsEarned += scratch.coinsEarned;
                row.coinsSpent += scratch.coinsSpent;
                row.diamondsEarned += scratch.diamondsEarned;
                row.diamondsSpent += scratch.diamondsSpent;
            }
        }
        if (level >= options.firstLevel)
            rows.push_back(row);
        // A level that was not won ends the run, since the next one would not be open to a player.
        // Its row was stored above, so the report can show where the run stopped, and the worker
        // still writes its CSV and returns 0.
        if (!row.wins) {
            tell("stuck " + std::to_string(level));
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ofstream csv(runDir / "levels.csv");
    csv << SimLevelRow::CsvHeader() << "\n";
    for (const SimLevelRow& r : rows)
        csv << r.CsvLine() << "\n";
    // Closed before the test, so that an error in writing out the last buffered bytes is noticed
    // too.
    csv.close();
    if (!csv) {
        tell("error cannot write " + (runDir / "levels.csv").string());
        return 1;
    }
    std::ostringstream done;
    done << "done " << std::fixed << std::setprecision(2) << seconds;
    tell(done.str());
    return 0;
}

// Skips the header line and leaves out lines that do not parse. A file that cannot be opened gives
// no rows.
std::vector<SimLevelRow> ReadRows(const fs::path& csv) {
    std::vector<SimLevelRow> rows;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        SimLevelRow r;
        if (SimLevelRow::FromCsv(line, r))
            rows.push_back(r);
    }
    return rows;
}

// Minutes and seconds, without hours: 125.4 becomes "2:05" and 3700 becomes "61:40". Negative
// times show as "0:00".
std::string Clock(double seconds) {
    const int s = static_cast<int>(std::lround(std::max(0.0, seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

} // namespace

// The columns stand in the order in which CsvLine writes and FromCsv reads them; a new column has
// to go into the same place in all three.
std::string SimLevelRow::CsvHeader() {
    return "level,boss,attempts,wins,replays,wallLeft,battleSeconds,coinsEarned,coinsSpent,diamondsEarned,"
           "diamondsSpent,playerLevel,unitsPlaced,wallLevel,archerLevel";
}

// Rounds the wall share to three decimals and the seconds to one. The summary, the band check and
// the plots work on rows read back from the file, so they see 0.667 rather than 0.66667.
std::string SimLevelRow::CsvLine() const {
    std::ostringstream o;
    o << level << ',' << (boss ? 1 : 0) << ',' << attempts << ',' << wins << ',' << replays << ','
      << std::fixed << std::setprecision(3) << wallLeft << ',' << std::setprecision(1) << battleSeconds << ','
      << coinsEarned << ',' << coinsSpent << ',' << diamondsEarned << ',' << diamondsSpent << ','
      << playerLevel << ',' << unitsPlaced << ',' << wallLevel << ',' << archerLevel;
    return o.str();
}

// The characters c1 to c14 take up the separators between the fifteen values. On false, r may
// already be partly filled, so callers drop it.
bool SimLevelRow::FromCsv(const std::string& line, SimLevelRow& r) {
    std::istringstream in(line);
    char c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14;
    int boss = 0;
    in >> r.level >> c1 >> boss >> c2 >> r.attempts >> c3 >> r.wins >> c4 >> r.replays >> c5 >> r.wallLeft >>
        c6 >> r.battleSeconds >> c7 >> r.coinsEarned >> c8 >> r.coinsSpent >> c9 >> r.diamondsEarned >> c10 >>
        r.diamondsSpent >> c11 >> r.playerLevel >> c12 >> r.unitsPlaced >> c13 >> r.wallLevel >> c14 >>
        r.archerLevel;
    r.boss = boss != 0;
    // Nothing but a carriage return may follow the last value, so a line with more columns is
    // refused. The state of the stream is tested first because peek at the end of the text can
    // make it fail.
    return static_cast<bool>(in) && (in.peek() == EOF || in.peek() == '\r');
}

// Compares a level with up to two rows on either side of it. It is rough when its wall share
// differs from their mean by more than the band, or when it took too many attempts: with at most 2
// among the neighbours, an ordinary level is listed from 4 on and a boss from 5. Bosses are judged
// but do not count as neighbours, so one hard boss does not shift the levels around it.
std::vector<int> RoughLevels(const std::vector<SimLevelRow>& rows) {
    std::vector<int> rough;
    for (size_t i = 0; i < rows.size(); ++i) {
        float sum = 0;
        int n = 0;
        int attempts = 0;
        // The start is chosen by a test because i - 2 would wrap around for the first two rows of
        // an unsigned index.
        for (size_t j = (i >= 2 ? i - 2 : 0); j <= i + 2 && j < rows.size(); ++j)
            if (j != i && !rows[j].boss) {
                sum += rows[j].wallLeft;
                attempts = std::max(attempts, rows[j].attempts);
                ++n;
            }
        // Without an ordinary neighbour there is nothing to compare with, and the mean below would
        // divide by zero.
        if (n == 0)
            continue;
        const float band = rows[i].boss ? SimBands::kBossWallLeftBand : SimBands::kWallLeftBand;
        if (std::fabs(rows[i].wallLeft - sum / n) > band ||
            rows[i].attempts > attempts + 1 + (rows[i].boss ? 1 : 0))
            rough.push_back(rows[i].level);
    }
    return rough;
}

// Merges the runs row by row, so they must begin at the same level, as the runs of one RunSim call
// do. Wall share, seconds and coins are averaged; attempts take the highest value and wins the
// lowest, so a level counts as won only if it was won in each run.
std::vector<SimLevelRow> MeanCurve(const std::vector<std::vector<SimLevelRow>>& runs) {
    std::vector<SimLevelRow> mean;
    if (runs.empty())
        return mean;
    // Cut to the shortest run: with 150, 150 and 90 rows the curve has 90, and each of its points
    // rests on the same runs.
    size_t reached = runs.front().size();
    for (const auto& run : runs)
        reached = std::min(reached, run.size());
    for (size_t i = 0; i < reached; ++i) {
        SimLevelRow m;
        m.level = runs.front()[i].level;
        m.boss = runs.front()[i].boss;
        m.wins = 1;
        for (const auto& run : runs) {
            const SimLevelRow& r = run[i];
            m.attempts = std::max(m.attempts, r.attempts);
            m.wins = std::min(m.wins, r.wins);
            m.wallLeft += r.wallLeft / static_cast<float>(runs.size());
            m.coinsEarned += r.coinsEarned;
            m.coinsSpent += r.coinsSpent;
            m.battleSeconds += r.battleSeconds / static_cast<float>(runs.size());
        }
        // Whole-number division drops the fraction, so 10 and 11 coins give 10. The cast keeps it
        // signed; dividing by the unsigned size would turn a negative sum into a huge one.
        m.coinsEarned /= static_cast<int64_t>(runs.size());
        m.coinsSpent /= static_cast<int64_t>(runs.size());
        mean.push_back(m);
    }
    return mean;
}

namespace {

void PrintRoughLevels(const std::vector<SimLevelRow>& rows) {
    std::cout << "  outside the difficulty band:";
    const std::vector<int> rough = RoughLevels(rows);
    if (rough.empty())
        std::cout << " none";
    for (int l : rough)
        std::cout << " " << l;
    std::cout << "\n";
}

} // namespace

// "5" gives 5 to 5 and "3-7" gives 3 to 7, while "-5" and "1-2-3" are refused because one side is
// not a plain number. first and last may have been written even when the result is false.
bool ParseRange(const std::string& text, int max, int& first, int& last, std::string& error) {
    auto number = [](const std::string& s, int& out) {
        // Nine digits at most fit an int, so stoi cannot throw. The lambda takes an unsigned char
        // because isdigit is not defined for negative values.
        if (s.empty() || s.size() > 9 ||
            !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        out = std::stoi(s);
        return true;
    };
    const size_t dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    if (!number(a, first) || !number(b, last)) {
        error = "expects N or A-B with whole numbers, got \"" + text + "\"";
        return false;
    }
    if (first < 1 || last > max || first > last) {
        error = "expects a range within 1-" + std::to_string(max) + " with A <= B, got \"" + text + "\"";
        return false;
    }
    return true;
}

// Registers the command and its options but plays nothing: chosen tells the caller that the
// command was given. The callbacks hold references, so options and chosen must live until the
// command line has been parsed.
void AddSimCommand(CLI::App& app, SimOptions& options, bool& chosen) {
    CLI::App* sim = app.add_subcommand(
        "sim",
        "Balance simulator: a reference player plays the levels in order from a fresh record, headless, "
        "and writes a CSV, a plot and a summary per policy and seed (docs/simulator.md)");
    sim->callback([&chosen] { chosen = true; });
    sim->add_option_function<std::string>(
           "--levels",
           [&options](const std::string& text) {
               // The check below has already accepted the text when this runs, so the result and
               // the error need no look here.
               std::string error;
               ParseRange(text, LevelManager::MAX_LEVEL_COUNT, options.firstLevel, options.lastLevel, error);
           },
           "Levels to report, A-B (default 1-150); the levels before A are played too, unreported")
        ->type_name("A-B")
        ->check([](const std::string& text) {
            int a = 0, b = 0;
            std::string error;
            return ParseRange(text, LevelManager::MAX_LEVEL_COUNT, a, b, error) ? std::string() : error;
        });
    sim->add_option_function<std::string>(
           "--seed",
           [&options](const std::string& text) {
               int a = 0, b = 0;
               std::string error;
               ParseRange(text, 1000000, a, b, error);
               // The given seeds replace the default instead of joining it.
               options.seeds.clear();
               for (int s = a; s <= b; ++s)
                   options.seeds.push_back(static_cast<uint32_t>(s));
           },
           "Seed of the runs, or a range A-B of seeds, each its own run (default 1)")
        ->type_name("S")
        ->check([](const std::string& text) {
            int a = 0, b = 0;
            std::string error;
            if (!ParseRange(text, 1000000, a, b, error))
                return error;
            // Both ends count, so 1-256 passes with a difference of 255 and 1-257 is refused.
            return b - a >= 256 ? std::string("at most 256 seeds at once") : std::string();
        });
    sim->add_option("--jobs", options.jobs,
                    "Runs played at once, each in its own process (default: the core count)")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    sim->add_option("--out", options.out,
                    "Folder for the CSV files, plots and the runs' data (default sim-out)")
        ->type_name("DIR")
        ->check([](const std::string& dir) {
            // A leading dash is refused so that an option following a bare --out is not taken for
            // the folder.
            return dir.empty() || dir[0] == '-' ? "expects a folder, got \"" + dir + "\"" : std::string();
        });
    sim->add_option(
           "--policy", options.policyFiles,
           "Spending policy file (default: the reference player, policies/reference.policy); give it "
           "again for more policies")
        ->type_name("FILE");
}

// Returns 0 when the runs went through within the limits, 1 when a folder, a worker or a run
// failed, 2 for an unusable policy, and 4 when a level needed too many attempts or the last level
// was not reached.
int RunSim(const SimOptions& options) {
    std::vector<SimPolicy> policies;
    if (options.policyFiles.empty())
        policies.push_back(SimPolicy::Reference());
    for (const std::string& file : options.policyFiles) {
        SimPolicy p;
        std::string error;
        if (!SimPolicy::Load(file, p, error)) {
            std::cerr << "castle-defence sim: " << error << "\n";
            return 2;
        }
        // Run folders and mean plots are named after the policy, so two of one name would write
        // over each other.
        for (const SimPolicy& other : policies)
            if (other.name == p.name) {
                std::cerr << "castle-defence sim: two policies are named " << p.name << "; rename one file\n";
                return 2;
            }
        policies.push_back(p);
    }
    std::error_code ec;
    fs::create_directories(options.out, ec);
    // Asks for the folder itself rather than for the error code, so one that already exists is
    // accepted.
    if (!fs::is_directory(options.out, ec)) {
        std::cerr << "castle-defence sim: cannot create the folder " << options.out << "\n";
        return 1;
    }

    struct Job {
        // Points into policies, which must not grow or move once the jobs exist. The mean curves
        // later find their runs by this same address.
        const SimPolicy* policy = nullptr;
        uint32_t seed = 0;
        pid_t pid = -1;
        // The end of the pipe the parent reads from; -1 before the start and after the end, which
        // keeps the job out of the poll.
        int fd = -1;
        // Bytes of a message whose line break has not arrived yet.
        std::string buffer;
        Progress progress;
        int status = 0;
    };
    std::vector<Job> jobs;
    for (const SimPolicy& p : policies)
        for (uint32_t seed : options.seeds) {
            Job j;
            j.policy = &p;
            j.seed = seed;
            j.progress.name = RunName(p, seed);
            jobs.push_back(j);
        }
    // hardware_concurrency may answer 0 when the count is unknown.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more than there are runs: 8 cores and 3 jobs give 3 at once.
    const int parallel =
        std::max(1, std::min<int>(options.jobs > 0 ? options.jobs : cores, static_cast<int>(jobs.size())));
    std::cout << "sim: " << jobs.size() << " run(s) of levels 1-" << options.lastLevel << ", " << parallel
              << " at once, into " << options.out << std::endl;

    const auto started = std::chrono::steady_clock::now();
    const bool tty = ::isatty(STDOUT_FILENO);
    size_t next = 0;
    int running = 0;
    auto launch = [&](Job& j) {
        // The worker writes to fds[1] and the parent reads from fds[0]. The parent has to close
        // its copy of the write end, or its read would not report the end when the worker is gone.
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        // Text still in the buffer would be copied by fork and could be printed a second time by
        // the worker.
        std::cout.flush();
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The game's singletons live per process: each run has a process and a data directory of its own.
            const int code = PlayRun(*j.policy, j.seed, options, fds[1]);
            ::close(fds[1]);
            // _exit leaves the process without flushing the C streams, so that is done by hand. It
            // also skips the exit handlers and static destructors inherited from the parent, and
            // keeps the worker from returning into the parent's loop.
            std::fflush(nullptr);
            ::_exit(code);
        }
        ::close(fds[1]);
        j.pid = pid;
        j.fd = fds[0];
        ++running;
        return true;
    };
    // Prints at most every 200 milliseconds on a terminal and every 10 seconds into a file or
    // pipe, unless forced. last is set at the first call, so the first line appears one interval
    // later.
    auto report = [&](bool force) {
        static auto last = std::chrono::steady_clock::now();
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last < std::chrono::milliseconds(tty ? 200 : 10000))
            return;
        last = now;
        const double elapsed = std::chrono::duration<double>(now - started).count();
        int done = 0;
        std::ostringstream line;
        for (const Job& j : jobs) {
            done += j.progress.done;
            if (j.pid > 0 && !j.progress.finished)
                line << "  " << j.progress.name << " L" << j.progress.level << "#" << j.progress.attempt;
        }
        const int total = static_cast<int>(jobs.size()) * options.lastLevel;
        // Assumes that the remaining levels take as long as those done: 30 of 150 in 60 seconds
        // gives 60 * 120 / 30 = 240 seconds, shown as "4:00". With none done there is no rate, and
        // it shows 0.
        const double left = done > 0 ? elapsed * (total - done) / done : 0;
        std::ostringstream head;
        head << "sim: " << done << "/" << total << " levels, " << Clock(elapsed) << " gone, ~" << Clock(left)
             << " left" << line.str();
        std::string text = head.str();
        if (tty) {
            // Cut to 150 characters to limit wrapping, since the carriage return below goes back
            // to the start of a single row.
            if (text.size() > 150)
                text = text.substr(0, 147) + "...";
            std::cout << "\r\033[K" << text << std::flush;
        } else {
            std::cout << text << std::endl;
        }
    };
    // Runs until the jobs have been started and the workers have ended; a worker that ends frees a
    // place, which the inner loop fills in the next round.
    while (next < jobs.size() || running > 0) {
        while (running < parallel && next < jobs.size()) {
            if (!launch(jobs[next])) {
                std::cerr << "castle-defence sim: cannot start a run: " << std::strerror(errno) << "\n";
                return 1;
            }
            ++next;
        }
        // Built anew in each round so that closed pipes drop out. owners[i] is the job of fds[i],
        // and its pointer holds because jobs no longer changes size.
        std::vector<pollfd> fds;
        std::vector<Job*> owners;
        for (Job& j : jobs)
            if (j.fd >= 0) {
                fds.push_back({j.fd, POLLIN, 0});
                owners.push_back(&j);
            }
        ::poll(fds.data(), fds.size(), 200);
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up can arrive while messages are still waiting, so both events lead to a
            // read, and the job ends only when that read brings nothing more.
            if (!(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            Job& j = *owners[i];
            char buf[4096];
            const ssize_t n = ::read(j.fd, buf, sizeof buf);
            if (n > 0) {
                j.buffer.append(buf, static_cast<size_t>(n));
                size_t nl;
                // One read may bring several messages or a part of one: from "level 3 1" with its
                // line break and then "lev", the first is handled and "lev" waits for the rest.
                while ((nl = j.buffer.find('\n')) != std::string::npos) {
                    std::istringstream msg(j.buffer.substr(0, nl));
                    j.buffer.erase(0, nl + 1);
                    std::string what;
                    msg >> what;
                    if (what == "level") {
                        int level = 0, attempt = 0;
                        msg >> level >> attempt;
                        // Starting level 5 means that 4 are behind; a further attempt at the same
                        // level leaves the count alone.
                        if (level != j.progress.level)
                            j.progress.done = level - 1;
                        j.progress.level = level;
                        j.progress.attempt = attempt;
                    } else if (what == "error") {
                        std::getline(msg, j.progress.error);
                    } else if (what == "done" || what == "stuck") {
                        j.progress.done = options.lastLevel;
                    }
                }
                continue;
            }
            ::close(j.fd);
            j.fd = -1;
            // The worker has closed its end and is about to leave, so the wait is short. It
            // collects the exit code and removes the ended process; a worker stopped by a signal
            // counts as status 1.
            int status = 0;
            ::waitpid(j.pid, &status, 0);
            j.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
            j.progress.finished = true;
            j.progress.done = options.lastLevel;
            --running;
        }
        // poll returns after 200 milliseconds at the latest, so the line keeps moving while the
        // workers are silent in a long battle.
        report(false);
    }
    report(true);
    if (tty)
        std::cout << "\n";
    // Taken before the summary, so the time printed at the end covers the playing and not the
    // plots.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The summary: one block per run, the levels in tens, then what falls outside the bands.
    int code = 0;
    for (const Job& j : jobs) {
        const fs::path runDir = fs::path(options.out) / j.progress.name;
        std::cout << "\n== " << j.progress.name << "\n";
        if (j.status != 0 && !j.progress.error.empty()) {
            std::cout << "  could not be played:" << j.progress.error << "\n";
            code = 1;
            continue;
        }
        std::vector<SimLevelRow> rows = ReadRows(runDir / "levels.csv");
        std::cout << "  levels    won  attempts(max)  replays  wall left(min..mean)  coins earned  spent   "
                     "player lv\n";
        // Groups ten rows, not round level numbers: a report from level 5 on starts with 5-14, and
        // the last block may be shorter.
        for (size_t i = 0; i < rows.size(); i += 10) {
            const size_t end = std::min(rows.size(), i + 10);
            int won = 0, maxAttempts = 0, replays = 0;
            // The minimum starts at 1, the share of an untouched wall.
            float minLeft = 1, sumLeft = 0;
            int64_t earned = 0, spent = 0;
            for (size_t k = i; k < end; ++k) {
                won += rows[k].wins;
                maxAttempts = std::max(maxAttempts, rows[k].attempts);
                replays += rows[k].replays;
                minLeft = std::min(minLeft, rows[k].wallLeft);
                sumLeft += rows[k].wallLeft;
                earned += rows[k].coinsEarned;
                spent += rows[k].coinsSpent;
            }
            char buf[200];
            std::snprintf(
                buf, sizeof buf,
                "  %3d-%-3d  %3d/%-2zu  %8d       %5d      %4.2f..%4.2f         %10lld  %10lld  %5d\n",
                rows[i].level, rows[end - 1].level, won, end - i, maxAttempts, replays, minLeft,
                sumLeft / static_cast<float>(end - i), static_cast<long long>(earned),
                static_cast<long long>(spent), rows[end - 1].playerLevel);
            std::cout << buf;
        }
        std::vector<int> over;
        for (const SimLevelRow& r : rows)
            if (!r.wins || r.attempts > SimBands::kMaxAttempts)
                over.push_back(r.level);
        // The last level with a row, won or not; a run that stopped early shows as a value below
        // the last level asked for.
        const int reached = rows.empty() ? 0 : rows.back().level;
        if (reached < options.lastLevel || (!rows.empty() && !rows.back().wins))
            std::cout << "  stuck: level " << (rows.empty() ? options.firstLevel : rows.back().level)
                      << " was not won in " << j.policy->maxAttempts << " attempts\n";
        if (!over.empty()) {
            std::cout << "  more than " << SimBands::kMaxAttempts << " attempts:";
            for (int l : over)
                std::cout << " " << l;
            std::cout << "\n";
            // Takes the larger code, so a later run within the limits does not hide this one.
            code = std::max(code, 4);
        }
        if (rows.empty() || reached < options.lastLevel)
            code = std::max(code, 4);
        PrintRoughLevels(rows);
        std::string error;
        const fs::path png = runDir / "curve.png";
        // A plot that cannot be drawn is mentioned but leaves the exit code alone, as the CSV
        // holds the results.
        if (DrawSimPlot(rows, j.progress.name, png.string(), error))
            std::cout << "  " << (runDir / "levels.csv").string() << ", " << png.string() << "\n";
        else
            std::cout << "  " << (runDir / "levels.csv").string() << " (no plot: " << error << ")\n";
    }
    // Several seeds of one policy: the band on their mean curve, where a single battle's luck averages out.
    for (const SimPolicy& p : policies) {
        std::vector<std::vector<SimLevelRow>> runs;
        // Picks this policy's runs that ended with status 0. A stuck run is among them and
        // shortens the mean curve to the levels it reached.
        for (const Job& j : jobs)
            if (j.policy == &p && j.status == 0)
                runs.push_back(ReadRows(fs::path(options.out) / j.progress.name / "levels.csv"));
        // The mean of a single run would repeat its own block above.
        if (runs.size() < 2)
            continue;
        const std::vector<SimLevelRow> mean = MeanCurve(runs);
        float sum = 0;
        for (const SimLevelRow& r : mean)
            sum += r.wallLeft;
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "\n== %s, the mean of %zu runs (%zu levels reached by all, wall left %.2f)\n",
                      p.name.c_str(), runs.size(), mean.size(),
                      mean.empty() ? 0.0 : sum / static_cast<double>(mean.size()));
        std::cout << buf;
        PrintRoughLevels(mean);
        std::string error;
        const fs::path png = fs::path(options.out) / (p.name + "-mean.png");
        if (DrawSimPlot(mean, p.name + ", mean of " + std::to_string(runs.size()) + " runs", png.string(),
                        error))
            std::cout << "  " << png.string() << "\n";
        else
            std::cout << "  (no plot: " << error << ")\n";
    }
    std::cout << "\nsim: " << jobs.size() << " run(s) in " << std::fixed << std::setprecision(1) << wall
              << " s\n";
    return code;
}

} // namespace desktop

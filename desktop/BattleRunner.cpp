#include "desktop/BattleRunner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>

#include <unistd.h>

#include "desktop/DesktopHost.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFault.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DiskThread.h"
#include "engine/io/SaveQueue.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/template/Template.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/app/Boot.h"
#include "game/app/DontDestroyLoader.h"
#include "game/app/GameTimer.h"
#include "game/app/Launcher.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/battle/BattleStatsMagr.h"
#include "game/battle/EnemyAttackBattleMag.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/SoldierBase.h"
#include "game/camp/SelfCampCanvas.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerExpManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/screens/GameEndDialog.h"
#include "game/ui/Dialog.h"

namespace desktop {

namespace {

constexpr const char* kBattleScene = "Scenes/EnemyAttack";
// Start-up and the camp's background load take a few frames; far more means the camp cannot open.
constexpr int kCampFrames = 600;

// FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    template <typename T> void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
};

uint64_t HashUnits(engine::World& world) {
    Hasher hash;
    for (SoldierBase* s : world.FindObjectsOfType<SoldierBase>(true)) {
        const engine::Vector3 p = s->transform()->position();
        hash.Add(s->soldierData.heroId);
        hash.Add(p.x);
        hash.Add(p.y);
        hash.Add(p.z);
        hash.Add(s->battleData.hp);
        hash.Add(static_cast<int>(s->State()));
    }
    return hash.h;
}

// Fixed decimals keep the line short and stable across runs.
double Rounded(float v, double scale) {
    return std::round(static_cast<double>(v) * scale) / scale;
}

// A level above the highest unlocked one is played on a copy of the player's files, so it changes nothing
// they own; the copy goes when the run ends.
class PracticeCopy {
public:
    bool Begin(std::string& error) {
        namespace fs = std::filesystem;
        original_ = engine::Application::persistentDataPath();
        std::error_code ec;
        fs::path dir = fs::temp_directory_path(ec) / ("castle-practice-" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        if (!fs::create_directories(dir, ec)) {
            error = "cannot make a practice copy of the player's data: " + ec.message();
            return false;
        }
        engine::DiskThread::Wait(); // the copy takes the files with every write in place
        for (const fs::directory_entry& e : fs::directory_iterator(original_, ec))
            if (e.is_regular_file(ec))
                fs::copy_file(e.path(), dir / e.path().filename(), ec);
        scratch_ = dir.string();
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath(scratch_);
        return true;
    }
    ~PracticeCopy() {
        if (scratch_.empty())
            return;
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath(original_);
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }

private:
    std::string original_;
    std::string scratch_;
};

// The guide showing its hand, or none.
DuriduriDragGuideDialog* ShowingGuide() {
    for (const auto& d : Dialog::dialogs)
        if (auto* guide = dynamic_cast<DuriduriDragGuideDialog*>(d.get()))
            if (guide->isShowing && guide->hand)
                return guide;
    return nullptr;
}

// A finger that taps where a guide's hand points, through the same input a player's finger gives: the tap
// reaches the hero (or the position) under the hand, which closes the guide.
class GuideFinger {
public:
    // One step per frame; false when the guide stayed up after its tap was given, with the reason.
    bool Step(std::string& error) {
        if (pressed_) {
            ReleaseAt(at_);
            pressed_ = false;
            return true;
        }
        DuriduriDragGuideDialog* guide = ShowingGuide();
        if (!guide) {
            taps_ = 0;
            return true;
        }
        if (taps_ >= kTapsBeforeGivingUp) {
            error = "the guide \"" + guide->dialogContext.msg +
                    "\" stayed up after a tap where its hand points, so the battle is held for good";
            return false;
        }
        // The hand's pivot is its fingertip.
        engine::RectTransform* hand = guide->hand.get();
        const auto corners = hand->GetWorldCorners();
        const engine::Vector2 pivot = hand->pivot();
        const engine::Vector3 tip = corners[0] + engine::Vector3((corners[2].x - corners[0].x) * pivot.x,
                                                                 (corners[2].y - corners[0].y) * pivot.y, 0);
        at_ = engine::RectTransformUtility::CanvasToScreenPoint(hand, tip);
        engine::Input::FeedMousePosition(at_);
        engine::Input::FeedMouseButton(0, true);
        engine::Input::FeedTouchDown(0, at_);
        pressed_ = true;
        ++taps_;
        return true;
    }

private:
    static void ReleaseAt(engine::Vector2 p) {
        engine::Input::FeedMousePosition(p);
        engine::Input::FeedTouchUp(0, p);
        engine::Input::FeedMouseButton(0, false);
    }
    // A guide shows its hand a frame before a tap can reach what it points at; more than a few taps that do
    // not close it mean it never will.
    static constexpr int kTapsBeforeGivingUp = 3;
    engine::Vector2 at_{};
    bool pressed_ = false;
    int taps_ = 0;
};

} // namespace

std::string BattleSummary::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["result"] = win ? "win" : "lose";
    j["seconds"] = Rounded(seconds, 1000);
    j["frames"] = frames;
    j["enemiesCreated"] = enemiesCreated;
    j["enemiesKilled"] = enemiesKilled;
    j["wallHp"] = Rounded(wallHp, 100);
    j["wallMaxHp"] = Rounded(wallMaxHp, 100);
    j["rewardCoins"] = rewardCoins;
    j["coins"] = coins;
    j["diamonds"] = diamonds;
    j["contracts"] = contracts;
    j["playerLevel"] = playerLevel;
    j["stats"] = nlohmann::ordered_json::array();
    for (const Stat& s : stats)
        j["stats"].push_back({{"id", s.id}, {"val", Rounded(s.val, 100)}, {"rate", Rounded(s.rate, 10000)}});
    j["casts"] = nlohmann::ordered_json::array();
    for (const Cast& c : casts)
        j["casts"].push_back({{"id", c.id}, {"count", c.count}});
    if (!saved)
        j["saved"] = false;
    return j.dump();
}

std::optional<BattleSummary> PlayBattle(const BattleRunOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<BattleSummary> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (options.level < 1 || options.level > LevelManager::MAX_LEVEL_COUNT)
        return fail("level " + std::to_string(options.level) + " is outside 1-" +
                    std::to_string(LevelManager::MAX_LEVEL_COUNT));

    // A level past the highest unlocked one is a practice run.
    PracticeCopy practice;
    {
        const int unlocked = CPlayerPrefs::GetInt(PrefKeys::CurrentMaxLevel, PrefKeys::LevelDefault);
        if (options.level > unlocked) {
            std::cerr << "castle-defence: level " << options.level << " is past the highest unlocked level ("
                      << unlocked << "): a practice run, nothing is saved\n";
            std::string why;
            if (!practice.Begin(why))
                return fail(why);
        }
    }
    // Every run starts up the game afresh, so one process (a test) can play several battles.
    engine::ContentFault::Clear();
    Launcher::ResetForNewRun();
    DontDestroyLoader::isLoaded = false;
    Tessel::Scene::SceneInfo::ResetForNewRun();
    GameTimer::Timer::ResetForTests();
    engine::Random::InitState(options.seed);
    // Dialogs of an earlier run died with its world.
    Dialog::ClearAllDialogs();
    engine::World world;
    if (options.onWorldCreated)
        options.onWorldCreated(world);
    InstallDesktopHost();
    Boot::CreateStartScene(world);

    // The camp opens first, as for a player; the battle starts from its battle button.
    for (int frame = 0; !SelfCampCanvas::Ins_Self(); ++frame) {
        if (engine::ContentFault::Any())
            return fail(engine::ContentFault::Message());
        if (frame > kCampFrames)
            return fail("the camp screen \"" + std::string(Tessel::Scene::Scenes::c_Camp) +
                        "\" did not open: " + engine::Template::LastError());
        world.Step(engine::World::kFixedStep);
    }
    LevelManager::Instance().SetSelectLevel(options.level);
    if (!LevelManager::LevelData())
        return fail("level " + std::to_string(options.level) + " has no wave data");
    Core::Reg::IsAutoBattle = options.autoBattle;
    BattleStatsMagr::Clear();

    // The result window settles the battle (level, diamond, contract) as it opens; the run ends there.
    std::optional<GameEndDialogContext> result;
    auto token = GameEndDialog::onShow.Subscribe([&result](const GameEndDialogContext& c) { result = c; });
    struct Unsubscribe {
        engine::EventToken token;
        ~Unsubscribe() { GameEndDialog::onShow.Unsubscribe(token); }
    } unsubscribe{token};
    std::map<int, int> casts;
    auto castToken = HeroSkillManager::onSkillCast.Subscribe(
        [&casts](SoldierBase* hero) { ++casts[hero->soldierData.heroId]; });
    struct UnsubscribeCasts {
        engine::EventToken token;
        ~UnsubscribeCasts() { HeroSkillManager::onSkillCast.Unsubscribe(token); }
    } unsubscribeCasts{castToken};

    if (!engine::Template::Load(kBattleScene))
        return fail(engine::ContentFault::Any()
                        ? engine::ContentFault::Message()
                        : "the battle scene \"" + std::string(kBattleScene) +
                              "\" could not be loaded: " + engine::Template::LastError());
    // A guide the camp opened on this visit would wait over the battle; the battle button is what it points
    // at, so it is done with.
    Dialog::CloseAllDialogs(false);
    Core::Reg::IsInGuide = false;
    SelfCampCanvas* camp = SelfCampCanvas::Ins_Self();
    if (camp->guideHand)
        camp->guideHand->SetActive(false);
    if (options.inCamp) {
        options.inCamp(world);
        if (engine::ContentFault::Any())
            return fail(engine::ContentFault::Message());
        // What the camp visit opened (a tip, an upgrade's banner) is left behind with the camp.
        Dialog::CloseAllDialogs(false);
        Core::Reg::IsInGuide = false;
        if (camp->guideHand)
            camp->guideHand->SetActive(false);
    }
    if (options.replay) {
        if (options.level < 2)
            return fail("there is no level before level 1 to replay");
        camp->OnReplayClick();
    } else {
        camp->BattleClick();
    }
    if (!BattleManager::Current())
        world.Step(engine::World::kFixedStep);
    // Headless runs keep the double-speed choice of the preferences out: every run takes the same steps.
    engine::Time::SetTimeScale(1);

    const uint64_t firstFrame = engine::Time::frameCount();
    const double start = engine::Time::timeAsDouble();
    bool wallChecked = false;
    GuideFinger finger;
    while (!result) {
        // Broken content is never played to a result.
        if (engine::ContentFault::Any())
            return fail(engine::ContentFault::Message());
        // A defend battle without its wall could neither be lost nor won by the enemies' march.
        if (!wallChecked)
            if (auto* battle = dynamic_cast<EnemyAttackBattleMag*>(BattleManager::Current());
                battle && battle->startBattle) {
                wallChecked = true;
                if (!battle->wallBuilding)
                    return fail("the battle scene has no castle wall (its template is missing)");
            }
        if (engine::Time::timeAsDouble() - start > options.maxGameSeconds)
            return fail("level " + std::to_string(options.level) + " did not end within " +
                        std::to_string(static_cast<int>(options.maxGameSeconds)) + " game seconds");
        world.Step(engine::World::kFixedStep);
        if (options.afterFrame)
            options.afterFrame(world);
        if (world.quitRequested())
            return fail(engine::ContentFault::Any() ? engine::ContentFault::Message()
                                                    : "the battle was left before it ended");
        if (std::string why; options.followGuides && !finger.Step(why))
            return fail("level " + std::to_string(options.level) + ": " + why);
    }
    if (engine::ContentFault::Any())
        return fail(engine::ContentFault::Message());

    BattleSummary s;
    s.level = options.replay ? options.level - 1 : options.level;
    s.win = result->IsWin;
    s.boss = result->IsBoss;
    s.frames = engine::Time::frameCount() - firstFrame;
    s.rewardCoins = result->RewardCoins;
    if (auto* battle = dynamic_cast<EnemyAttackBattleMag*>(BattleManager::Current())) {
        // A win over units that never came is no result: report the content fault instead. (A wall that falls
        // before the last waves arrive is an ordinary loss.)
        if (result->IsWin && battle->enemiesCreated < battle->enemiesPlanned)
            return fail("level " + std::to_string(options.level) + ": " +
                        std::to_string(battle->enemiesPlanned - battle->enemiesCreated) + " of " +
                        std::to_string(battle->enemiesPlanned) +
                        " enemies could not be created (unit templates missing)");
        s.seconds = battle->resultTime;
        s.enemiesCreated = battle->enemiesCreated;
        s.enemiesKilled = battle->enemiesKilled;
        if (SoldierBase* wall = battle->wallBuilding.get()) {
            s.wallHp = wall->battleData.hp;
            s.wallMaxHp = wall->battleData.maxHp;
        }
    }
    for (const auto& [id, d] : BattleStatsMagr::GetData(true, EStatsType::Atk))
        s.stats.push_back({id, d.val, d.rate});
    for (const auto& [id, count] : casts)
        s.casts.push_back({id, count});
    s.stateHash = HashUnits(world);

    CurrencyManager& money = CurrencyManager::Instance();
    s.coins = money.Coins();
    s.diamonds = money.Diamond();
    s.contracts = money.Contract();
    s.playerLevel = PlayerExpManager::Instance().GetPlayerLevel();
    while (options.afterResult && options.afterResult(world)) {
        world.Step(engine::World::kFixedStep);
        if (options.afterFrame)
            options.afterFrame(world);
    }
    s.saved = engine::SaveQueue::Flush();
    engine::PlayerPrefs::Close();
    // The run's end: its files are on the device and in place before the result is told.
    s.saved = engine::AtomicFile::WaitForBackgroundFlush() && s.saved;
    return s;
}

int RunBattle(const BattleRunOptions& options) {
    std::string error;
    std::optional<BattleSummary> summary = PlayBattle(options, &error);
    if (!summary) {
        std::cerr << "castle-defence: " << error << "\n";
        return 1;
    }
    std::cout << summary->ToJson() << std::endl;
    return SavedOrSay(*summary);
}

int SavedOrSay(const BattleSummary& summary) {
    if (summary.saved)
        return 0;
    std::cerr << "castle-defence: the battle's result could not be saved (see above)\n";
    return 1;
}

} // namespace desktop

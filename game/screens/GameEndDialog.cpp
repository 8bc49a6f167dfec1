/*
 * Settles a finished battle and presents its result. ShowDialog closes the other dialogs and opens
 * the window, whose Show calls ApplyResult, fills in the texts and starts two timers: one reveals
 * the rewards, the other goes home. If the window cannot be made, ShowDialog calls ApplyResult
 * itself and loads the camp. ApplyResult pays out and can move the level on, so it must run once
 * per battle, and whatever depends on the level fought has to be read before it.
 */
#include "game/screens/GameEndDialog.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/app/Timer.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/platform/FirebaseAnalyticsUtil.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GameEndDialog>("GameEndDialog"), true);

// An unset reference is skipped, here and in SetText, so a template that lacks one of the parts
// still shows the rest.
void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (engine::GameObject* o = obj.get())
        o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get())
        t->SetText(std::move(value));
}

std::string Plus(int n) {
    return "+" + std::to_string(n);
}

void LoadCamp() {
    if (auto* scenes = Tessel::Scene::SceneMag::Instance())
        scenes->LoadScene(Tessel::Scene::Scenes::c_Camp);
}
} // namespace

void GameEndDialog::Reflect(engine::TypeBuilder<GameEndDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("coinText", &GameEndDialog::coinText)
        .Field("coinContainer", &GameEndDialog::coinContainer)
        .Field("levelNum", &GameEndDialog::levelNum)
        .Field("winTitle", &GameEndDialog::winTitle)
        .Field("failTitle", &GameEndDialog::failTitle)
        .Field("winTran", &GameEndDialog::winTran)
        .Field("loseTran", &GameEndDialog::loseTran)
        .Field("contractContainer", &GameEndDialog::contractContainer)
        .Field("contractText", &GameEndDialog::contractText)
        .Field("diamondContainer", &GameEndDialog::diamondContainer)
        .Field("gemText", &GameEndDialog::gemText)
        .Field("middle", &GameEndDialog::middle)
        .Field("homeButton", &GameEndDialog::homeButton);
}

void GameEndDialog::ShowDialog(int rewardCoins, bool isWin, bool isBoss, bool isAttack) {
    const std::string name = SimpleTypeName<GameEndDialog>();
    if (CheckDialogShowing(name))
        return;
    // Comes after the check above; the other way round it would close a result window that is
    // already up.
    CloseAllDialogs(true);
    GameEndDialogContext context;
    context.IsWin = isWin;
    context.IsBoss = isBoss;
    context.IsAttack = isAttack;
    context.RewardCoins = rewardCoins;
    auto* dialog = dynamic_cast<GameEndDialog*>(DialogUtil::ShowDialogWithContext(name, context, true));
    if (dialog) {
        // A copy, so listeners keep a valid result even if one of them closes the dialog.
        const GameEndDialogContext shown = dialog->dialogContext;
        onShow(shown);
        return;
    }
    engine::Log::Error("the result window could not be opened; the result is settled without it");
    // Show clears the same flag, so onShow listeners get the same kind of result with or without a
    // window.
    context.IsAttack = false;
    ApplyResult(context);
    onShow(context);
    LoadCamp();
}

GameEndDialog* GameEndDialog::Showing() {
    return dynamic_cast<GameEndDialog*>(GetShowingDialog(SimpleTypeName<GameEndDialog>()));
}

void GameEndDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* home = homeButton.get()) {
        engine::Ref<GameEndDialog> self(this);
        home->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->GoHome();
            }
        });
    }
}

// With currentSelectLevel at 11, a replay gives 10 and a normal battle gives 11. The answer
// changes once GameWin has moved the level on.
int GameEndDialog::LevelPlayed() {
    // A replay plays the level before the current one.
    return LevelManager::isReplay ? LevelManager::currentSelectLevel - 1 : LevelManager::currentSelectLevel;
}

bool GameEndDialog::PaysContract(const GameEndDialogContext& result, int played) {
    // By the level that was fought, so a replayed level 9 pays none.
    return result.IsWin && result.IsBoss && played >= ContractLevel;
}

void GameEndDialog::ApplyResult(const GameEndDialogContext& result) {
    // Both levels are taken before GameWin; read later, the contract test and the reported tag
    // would use the next level.
    const int level = LevelManager::currentSelectLevel;
    const int played = LevelPlayed();
    if (result.IsWin) {
        LevelManager::Instance().GameWin();
        CurrencyManager& money = CurrencyManager::Instance();
        if (PaysContract(result, played))
            money.Add(UnitType::Contract, 1);
        // Coins are not added here: the kills already paid them during the battle, and RewardCoins
        // serves just for display and analytics.
        money.Add(UnitType::Diamond, 1);
    }
    Core::Reg::IsWin = result.IsWin;
    Core::Reg::PlatformAPI().ReportRealTimeEvent(result.IsWin ? "level_finish" : "level_fail", "def",
                                                 FirebaseAnalyticsUtil::RealTimeLevelTag(level));
    if (result.IsWin)
        FirebaseAnalyticsUtil::LogNormalLevelUp(result.RewardCoins);
    else
        FirebaseAnalyticsUtil::LogNormalLevelFail(result.RewardCoins);
    if (result.IsWin)
        SoundHelper::Victory();
    else
        SoundHelper::Defeat();
    // A battle's end is a save point: what it paid is on disk before anything else happens.
    engine::SaveQueue::Flush();
}

void GameEndDialog::Show() {
    // Every battle is presented as a defend battle.
    dialogContext.IsAttack = false;
    const GameEndDialogContext& result = dialogContext;
    if (auto* scenes = Tessel::Scene::SceneMag::Instance())
        scenes->PreLoadScene();
    // Worked out before ApplyResult, which moves the level on after a win. Winning level 10 would
    // otherwise show 11, and a boss win on level 9 would announce a contract that was not paid.
    const int played = LevelPlayed();
    const bool bossContract = PaysContract(result, played);
    ApplyResult(result);

    SetText(coinText, Plus(result.RewardCoins));
    SetActive(coinContainer, true);
    SetText(levelNum, std::to_string(played));
    SetActive(winTran, result.IsWin);
    SetActive(loseTran, !result.IsWin);
    if (result.IsWin) {
        SetText(winTitle, "Defend Victory");
        SetActive(contractContainer, bossContract);
        if (bossContract)
            SetText(contractText, Plus(1));
        SetActive(diamondContainer, true);
        // This amount and the contract's are written out by hand and must match what ApplyResult
        // adds.
        SetText(gemText, Plus(1));
    } else {
        SetText(failTitle, "Defend Defeat");
        SetActive(contractContainer, false);
        SetActive(diamondContainer, false);
    }

    // The rewards come in a moment after the title; on real time, so nothing the battle left behind in the
    // time scale can hold the player here.
    SetActive(middle, false);
    engine::Ref<GameEndDialog> self(this);
    Timer::ScheduleRealtime(
        MiddleDelay,
        [self] {
            if (self)
                SetActive(self->middle, true);
        },
        this);
    // Both timers start now, so the rewards appear at 0.5 s and the camp follows at 4 s, which
    // leaves 3.5 s to read them.
    Timer::ScheduleRealtime(
        HomeDelay,
        [self] {
            if (self)
                self->GoHome();
        },
        this);
    Dialog::Show();
}

void GameEndDialog::GoHome() {
    // The Home button and the timer both end here; whichever comes second finds the flag set, so
    // the camp is not loaded twice.
    if (leaving_)
        return;
    leaving_ = true;
    LoadCamp();
    Close();
}

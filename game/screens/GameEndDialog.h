#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class GameObject;
class Text;
} // namespace engine

class GameEndDialogContext : public DialogContext {
public:
    bool IsWin = false;
    bool IsAttack = false;
    bool IsBoss = false;
    int RewardCoins = 0;
};

// The battle's result window. Opening it settles the battle: a win moves the level on and pays a diamond
// (and a contract for a boss from level 10 on; the kill coins were paid during the battle), the result is
// recorded for the camp and reported, and four seconds later, or on "Home", the camp is loaded.
class GameEndDialog : public DialogT<GameEndDialogContext> {
public:
    static constexpr int ContractLevel = 10;
    static constexpr float MiddleDelay = 0.5f;
    static constexpr float HomeDelay = 4;

    static void Reflect(engine::TypeBuilder<GameEndDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> coinContainer;
    engine::Ref<engine::Text> levelNum;
    engine::Ref<engine::Text> winTitle;
    engine::Ref<engine::Text> failTitle;
    engine::Ref<engine::GameObject> winTran;
    engine::Ref<engine::GameObject> loseTran;
    engine::Ref<engine::GameObject> contractContainer;
    engine::Ref<engine::Text> contractText;
    engine::Ref<engine::GameObject> diamondContainer;
    engine::Ref<engine::Text> gemText;
    engine::Ref<engine::GameObject> middle;
    engine::Ref<engine::Button> homeButton;

    // Raised once per result shown, with the result as shown (every battle presented as a defend
    // battle). The headless runner ends its run here.
    static inline engine::Event<const GameEndDialogContext&> onShow;

    // Ignored while a result window is up; otherwise closes every open dialog and shows the result. When
    // the window cannot be made, the result is still settled and the camp loaded, so no reward is lost.
    static void ShowDialog(int rewardCoins, bool isWin, bool isBoss, bool isAttack);
    // The result window that is up, or none.
    static GameEndDialog* Showing();

    void Awake() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::ShowAppearance;
    void ShowAppearance() override { FadeAppearance(); }
    bool isOpenSoundOn() const override { return false; }

    // Loads the camp and closes; once.
    void GoHome();

    // What the result window settles, without the window: level, rewards, the camp's flag, analytics and
    // the cue.
    static void ApplyResult(const GameEndDialogContext& result);

private:
    // The level the battle was fought on: the current one, or the one before it in a replay.
    static int LevelPlayed();
    static bool PaysContract(const GameEndDialogContext& result, int played);

    bool leaving_ = false;
};

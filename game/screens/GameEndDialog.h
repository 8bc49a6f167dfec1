#pragma once
#include <optional>

#include "engine/core/Event.h"

// The battle result window as the battle asks for it. This model records the request (a second request
// while one is up is ignored) and tells its listeners; the drawn dialog keeps ShowDialog and adds the
// window and its rewards.
class GameEndDialog {
public:
    struct DialogContext {
        bool IsWin = false;
        bool IsAttack = false;
        bool IsBoss = false;
        int RewardCoins = 0;
    };

    static void ShowDialog(int rewardCoins, bool isWin, bool isBoss, bool isAttack);
    // The request being shown, or none.
    static const std::optional<DialogContext>& Showing() { return showing_; }
    static void Close() { showing_.reset(); }
    // Raised once per shown dialog.
    static inline engine::Event<const DialogContext&> onShow;

private:
    static inline std::optional<DialogContext> showing_;
};

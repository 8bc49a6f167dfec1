#include "game/screens/GameEndDialog.h"

void GameEndDialog::ShowDialog(int rewardCoins, bool isWin, bool isBoss, bool isAttack) {
    if (showing_)
        return;
    showing_ = DialogContext{isWin, isAttack, isBoss, rewardCoins};
    const DialogContext shown = *showing_;
    onShow(shown);
}

/*
 * Offers automatic battle for coins or gems while the game stands still. Once shown, the dialog
 * saves and zeroes the time scale, loads the price for the selected level and starts with coins
 * chosen. Confirm takes the payment and raises the shared flag in Core::Reg. The caller's callback
 * runs on closing whether or not anything was bought, so it must read that flag to learn the
 * outcome.
 */
#include "game/screens/AutoBattleConfirmDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/battle/UnitHooks.h"
#include "game/data/AutoBattleModel.h"
#include "game/data/Table.h"
#include "game/player/CurrencyManager.h"
#include "game/player/LevelManager.h"
#include "game/ui/DialogUtil.h"

namespace {
// Registers the component during static initialisation; the comma expression only supplies a value
// for the constant.
const bool kRegistered =
    (engine::RegisterComponent<AutoBattleConfirmDialog>("AutoBattleConfirmDialog"), true);

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get())
        i->gameObject()->SetActive(shown);
}

// Falls back to the log when no tip hook is installed, so the message is not lost.
void ShowTip(const char* text) {
    if (UnitHooks::showTip)
        UnitHooks::showTip(text);
    else
        engine::Log::Info(std::string("tip: ") + text);
}
} // namespace

void AutoBattleConfirmDialog::Reflect(engine::TypeBuilder<AutoBattleConfirmDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("iconImg", &AutoBattleConfirmDialog::iconImg)
        .Field("numTxt", &AutoBattleConfirmDialog::numTxt)
        .Field("addIconImg", &AutoBattleConfirmDialog::addIconImg)
        .Field("coinMaskImg", &AutoBattleConfirmDialog::coinMaskImg)
        .Field("gemMaskImg", &AutoBattleConfirmDialog::gemMaskImg)
        .Field("coinSprite", &AutoBattleConfirmDialog::coinSprite)
        .Field("gemSprite", &AutoBattleConfirmDialog::gemSprite)
        .Field("coinButton", &AutoBattleConfirmDialog::coinButton)
        .Field("gemButton", &AutoBattleConfirmDialog::gemButton)
        .Field("confirmButton", &AutoBattleConfirmDialog::confirmButton)
        .Field("closeButton", &AutoBattleConfirmDialog::closeButton);
}

// Returns null when the dialog is already showing; the new callback is then dropped and the first
// one stays in force.
AutoBattleConfirmDialog* AutoBattleConfirmDialog::ShowDialog(std::function<void()> callBack) {
    const std::string name = SimpleTypeName<AutoBattleConfirmDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    AutoBattleConfirmDialogContext context;
    context.callBack = std::move(callBack);
    return dynamic_cast<AutoBattleConfirmDialog*>(
        DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

void AutoBattleConfirmDialog::Awake() {
    Dialog::Awake();
    // The click handlers hold this reference and test it before use, as a click may arrive when
    // the dialog is gone.
    engine::Ref<AutoBattleConfirmDialog> self(this);
    auto bind = [&self](const engine::Ref<engine::Button>& button,
                        void (AutoBattleConfirmDialog::*action)()) {
        if (engine::Button* b = button.get())
            b->onClick.Subscribe([self, action] {
                if (self) {
                    SoundHelper::Button();
                    (self.get()->*action)();
                }
            });
    };
    bind(coinButton, &AutoBattleConfirmDialog::ChooseCoin);
    bind(gemButton, &AutoBattleConfirmDialog::ChooseGem);
    bind(confirmButton, &AutoBattleConfirmDialog::Confirm);
    // Close is overloaded; the cast selects the form without arguments that bind expects.
    bind(closeButton, static_cast<void (AutoBattleConfirmDialog::*)()>(&AutoBattleConfirmDialog::Close));
}

void AutoBattleConfirmDialog::Show() {
    // The battle pauses once the dialog is up, not before: the show steps run first.
    Dialog::Show([this] { OnShown(); });
}

void AutoBattleConfirmDialog::OnShown() {
    // Saves the running time scale once. If this ran again while paused, it would save the 0 set
    // below, and closing would leave the game frozen.
    if (!paused_) {
        timeScale = engine::Time::timeScale();
        paused_ = true;
    }
    engine::Time::SetTimeScale(0);

    const int level = LevelManager::currentSelectLevel;
    // Cleared first, so that a level without a row cannot show or charge the price of an earlier
    // one.
    autoBattleModel.reset();
    if (auto table = Tessel::Table::Table<AutoBattleModel>::Ins())
        if (auto row = table->GetModel(level)) {
            // A copy of the row, because the coin price is replaced on the next line and the table
            // must keep its own value.
            autoBattleModel = std::make_shared<AutoBattleModel>(*row);
            // The formula goes below zero under level 15; a price is never a payment to the player.
            autoBattleModel->coin = std::max(0, LevelManager::GetAutoBattleCost(level));
        }
    // The dialog stays open without a price: both choices show "-" and Confirm merely closes it.
    if (!autoBattleModel)
        engine::Log::Warn("no automatic battle price for level " + std::to_string(level));
    SetShown(addIconImg, false);
    ChooseCoin();
}

// Returns -1 for a missing price. A price of 0 is valid and goes through Confirm as a free
// purchase.
int AutoBattleConfirmDialog::Price() const {
    if (!autoBattleModel)
        return -1;
    return chooseCoin ? autoBattleModel->coin : autoBattleModel->gem;
}

// Fills in the coin price and puts the mask over the gem option, the one not chosen; ChooseGem
// mirrors this. A missing sprite leaves the previous icon in place.
void AutoBattleConfirmDialog::ChooseCoin() {
    chooseCoin = true;
    if (engine::Image* icon = iconImg.get(); icon && coinSprite)
        icon->SetSprite(coinSprite->id());
    if (engine::Text* num = numTxt.get())
        num->SetText(autoBattleModel ? std::to_string(autoBattleModel->coin) : "-");
    SetShown(coinMaskImg, false);
    SetShown(gemMaskImg, true);
}

void AutoBattleConfirmDialog::ChooseGem() {
    chooseCoin = false;
    if (engine::Image* icon = iconImg.get(); icon && gemSprite)
        icon->SetSprite(gemSprite->id());
    if (engine::Text* num = numTxt.get())
        num->SetText(autoBattleModel ? std::to_string(autoBattleModel->gem) : "-");
    SetShown(coinMaskImg, true);
    SetShown(gemMaskImg, false);
}

void AutoBattleConfirmDialog::Confirm() {
    const int price = Price();
    if (price < 0) {
        // Without a price there is nothing to sell.
        Close();
        return;
    }
    CurrencyManager& money = CurrencyManager::Instance();
    const int held = chooseCoin ? money.Coins() : money.Diamond();
    // Holding exactly the price is enough: 50 coins buy at 50, while 49 bring the tip and close
    // the dialog with nothing taken.
    if (held < price) {
        ShowTip(chooseCoin ? CoinsNotEnough : GemsNotEnough);
        Close();
        return;
    }
    money.Reduce(chooseCoin ? UnitType::Coin : UnitType::Diamond, price);
    // Set before Close, so the flag is already up when the callback runs.
    Core::Reg::IsAutoBattle = true;
    Close();
}

void AutoBattleConfirmDialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    // paused_ also marks that the callback is still due. RestoreTimeScale clears it, so a second
    // Close does not call back again, and a dialog closed before OnShown does not call back at
    // all. Time is restored first, so the callback runs with the game's clock going.
    if (paused_) {
        RestoreTimeScale();
        if (dialogContext.callBack)
            dialogContext.callBack();
    }
    Dialog::Close(std::move(onComplete), isCloseAnim);
}

// Restores the time scale but does not run the callback; after a normal Close the restore does
// nothing.
void AutoBattleConfirmDialog::OnDestroy() {
    Dialog::OnDestroy();
    // Taken down with its scene, the dialog must not leave the game frozen.
    RestoreTimeScale();
}

// Puts back the saved scale rather than 1, so a game running at 2 goes on at 2. Clearing the flag
// makes this happen once per pause, and a scale set by others after closing is not overwritten
// when the dialog is destroyed.
void AutoBattleConfirmDialog::RestoreTimeScale() {
    if (!paused_)
        return;
    paused_ = false;
    engine::Time::SetTimeScale(timeScale);
}

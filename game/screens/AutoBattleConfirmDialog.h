#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Sprite;
class Text;
} // namespace engine
class AutoBattleModel;

class AutoBattleConfirmDialogContext : public DialogContext {
public:
    // Runs when the dialog closes, bought or not; the HUD reads Reg::IsAutoBattle in it.
    std::function<void()> callBack;
};

// Buys automatic battle for the rest of the level, with coins or with diamonds. The battle stands still
// behind it; the time scale it found comes back when it closes.
class AutoBattleConfirmDialog : public DialogT<AutoBattleConfirmDialogContext> {
public:
    static constexpr const char* CoinsNotEnough = "Coins not enough";
    static constexpr const char* GemsNotEnough = "Gems not enough";

    static void Reflect(engine::TypeBuilder<AutoBattleConfirmDialog>& t);

    // Set in the template.
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> numTxt;
    engine::Ref<engine::Image> addIconImg;
    engine::Ref<engine::Image> coinMaskImg;
    engine::Ref<engine::Image> gemMaskImg;
    std::shared_ptr<engine::Sprite> coinSprite;
    std::shared_ptr<engine::Sprite> gemSprite;
    engine::Ref<engine::Button> coinButton;
    engine::Ref<engine::Button> gemButton;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> closeButton;

    // Runtime: the price row of the level (its coin price from the level formula), the chosen currency
    // and the time scale before the dialog.
    std::shared_ptr<AutoBattleModel> autoBattleModel;
    bool chooseCoin = true;
    float timeScale = 1;

    static AutoBattleConfirmDialog* ShowDialog(std::function<void()> callBack);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::Close;
    void Close(std::function<void()> onComplete, bool isCloseAnim) override;

    // The coin and gem tabs.
    void ChooseCoin();
    void ChooseGem();
    // Buys with the chosen currency, or shows why not; closes either way.
    void Confirm();

    // Price in the chosen currency; -1 when the level has no price row.
    int Price() const;

private:
    void OnShown();
    void RestoreTimeScale();

    bool paused_ = false;
};

#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Text;
} // namespace engine

// What the desktop store asks the player to confirm, and where the answer goes.
class StoreConfirmDialogContext : public DialogContext {
public:
    std::string sku;
    // The pack as the player reads it ("500 Diamonds") and the store's price ("$9.99").
    std::string packText;
    std::string priceText;
    // Called once with true for "Buy", false for "Cancel" or any other way the dialog closes.
    std::function<void(bool bought)> onAnswer;
};

// The desktop store's confirmation window: the pack, its price, "Buy" and "Cancel". It belongs to the
// desktop host, not to the game: on a phone the platform's own store shows this step.
class StoreConfirmDialog : public DialogT<StoreConfirmDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<StoreConfirmDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> packText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> cancelButton;

    // Shows the confirmation; null when the template cannot be made (the caller answers failure).
    static StoreConfirmDialog* ShowDialog(StoreConfirmDialogContext context);

    void Awake() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::Close;
    // Closing by any means other than "Buy" (Cancel, the back key, a newer purchase) declines.
    void Close(std::function<void()> onComplete, bool isCloseAnim) override;
    void OnDestroy() override;

    bool Answered() const { return answered_; }

private:
    void Answer(bool bought);

    bool answered_ = false;
};

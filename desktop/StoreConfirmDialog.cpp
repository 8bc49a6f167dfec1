/*
 * Carries one purchase confirmation from display to a single answer. ShowDialog hands the context
 * to the dialog system, Awake wires the buttons, and Show copies the pack and price into the
 * labels. Buy and every close go through Answer, where answered_ lets just the first result reach
 * onAnswer. Destruction without an answer drops the callback uncalled.
 */
#include "desktop/StoreConfirmDialog.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<StoreConfirmDialog>("StoreConfirmDialog"), true);
} // namespace

void StoreConfirmDialog::Reflect(engine::TypeBuilder<StoreConfirmDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("packText", &StoreConfirmDialog::packText)
        .Field("priceText", &StoreConfirmDialog::priceText)
        .Field("buyButton", &StoreConfirmDialog::buyButton)
        .Field("cancelButton", &StoreConfirmDialog::cancelButton);
}

StoreConfirmDialog* StoreConfirmDialog::ShowDialog(StoreConfirmDialogContext context) {
    return dynamic_cast<StoreConfirmDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<StoreConfirmDialog>(), std::move(context), true));
}

void StoreConfirmDialog::Awake() {
    Dialog::Awake();
    // The handlers hold this reference and test it before use, so a click after the dialog is gone
    // does nothing.
    engine::Ref<StoreConfirmDialog> self(this);
    if (engine::Button* buy = buyButton.get())
        buy->onClick.Subscribe([self] {
            if (!self)
                return;
            // Answer comes before closing because Close itself answers false; in the other order a
            // purchase would be reported as declined.
            self->Answer(true);
            self->Close();
        });
    if (engine::Button* cancel = cancelButton.get())
        cancel->onClick.Subscribe([self] {
            if (self)
                self->Close();
        });
}

void StoreConfirmDialog::Show() {
    // Labels are filled before the base shows the window; one missing from the template is
    // skipped.
    if (engine::Text* pack = packText.get())
        pack->SetText(dialogContext.packText);
    if (engine::Text* price = priceText.get())
        price->SetText(dialogContext.priceText);
    Dialog::Show();
}

void StoreConfirmDialog::Close(std::function<void()> onComplete, bool isCloseAnim) {
    Answer(false);
    Dialog::Close(std::move(onComplete), isCloseAnim);
}

void StoreConfirmDialog::OnDestroy() {
    // Gone with its scene, unanswered. No message is sent from here: the world may be tearing down, and a
    // purchase left in flight is harmless (the next one replaces it).
    if (!answered_ && dialogContext.onAnswer)
        engine::Log::Info("store confirmation for " + dialogContext.sku +
                          " closed with its scene, unanswered");
    answered_ = true;
    dialogContext.onAnswer = nullptr;
    Dialog::OnDestroy();
}

void StoreConfirmDialog::Answer(bool bought) {
    if (answered_)
        return;
    // Set before the callback runs, so a Close made from inside it finds the question settled.
    answered_ = true;
    // Moved out first: the answer may close this dialog or open another.
    auto onAnswer = std::move(dialogContext.onAnswer);
    dialogContext.onAnswer = nullptr;
    if (onAnswer)
        onAnswer(bought);
}

/*
 * Asks a yes/no question and runs the action that belongs to the answer. ShowDialog either returns
 * a live dialog with the same wording or packs the texts and actions into a context for a new one.
 * Awake connects both buttons through one helper, Show copies the texts into the widgets, and Yes
 * and No close the dialog before running their action.
 */
#include "game/screens/ConfirmDialog.h"

#include <utility>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<ConfirmDialog>("ConfirmDialog"), true);

// Shared by both buttons: the answer comes as a member pointer, and the Ref makes a late click on
// a vanished dialog harmless. A button missing from the template is skipped.
void OnClick(engine::Button* button, ConfirmDialog* dialog, void (ConfirmDialog::*answer)()) {
    if (!button)
        return;
    engine::Ref<ConfirmDialog> self(dialog);
    button->onClick.Subscribe([self, answer] {
        if (self) {
            SoundHelper::Button();
            (self.get()->*answer)();
        }
    });
}
} // namespace

void ConfirmDialog::Reflect(engine::TypeBuilder<ConfirmDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleText", &ConfirmDialog::titleText)
        .Field("messageText", &ConfirmDialog::messageText)
        .Field("yesButton", &ConfirmDialog::yesButton)
        .Field("noButton", &ConfirmDialog::noButton);
}

ConfirmDialog* ConfirmDialog::ShowDialog(const std::string& title, const std::string& message,
                                         std::function<void()> onYes, std::function<void()> onNo) {
    // Asked twice (a key held down), the question stays one dialog.
    for (const auto& entry : dialogs) {
        // The liveness test comes before the cast, so an entry that is no longer live is never
        // handed back as the open question.
        auto* open = IsLive(entry) ? dynamic_cast<ConfirmDialog*>(entry.get()) : nullptr;
        // Both texts must match; the same title with another message opens a second dialog.
        if (open && open->dialogContext.title == title && open->dialogContext.message == message)
            return open;
    }
    ConfirmDialogContext context;
    context.title = title;
    context.message = message;
    context.onYes = std::move(onYes);
    context.onNo = std::move(onNo);
    return dynamic_cast<ConfirmDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<ConfirmDialog>(), std::move(context), true));
}

void ConfirmDialog::Awake() {
    Dialog::Awake();
    OnClick(yesButton.get(), this, &ConfirmDialog::Yes);
    OnClick(noButton.get(), this, &ConfirmDialog::No);
}

void ConfirmDialog::Show() {
    if (engine::Text* title = titleText.get())
        title->SetText(dialogContext.title);
    if (engine::Text* message = messageText.get())
        message->SetText(dialogContext.message);
    Dialog::Show();
}

void ConfirmDialog::Yes() {
    // Closed first, so the action (quitting, opening another dialog) finds the stack without the question.
    std::function<void()> action = dialogContext.onYes;
    Close(nullptr, false);
    if (action)
        action();
}

void ConfirmDialog::No() {
    // Copied to a local before closing, so the action can still run whatever Close does to the
    // dialog and its context. It may be empty, hence the test.
    std::function<void()> action = dialogContext.onNo;
    Close(nullptr, false);
    if (action)
        action();
}

/*
 * Shows a titled notice, reusing one that is already open with the same words. ShowDialog searches
 * the shared dialog stack first and otherwise has DialogUtil create a copy, store the context and
 * call Show. That order matters, because Show reads both texts from dialogContext.
 */
#include "game/ui/MessageDialog.h"

#include <utility>

#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<MessageDialog>("MessageDialog"), true);
} // namespace

void MessageDialog::Reflect(engine::TypeBuilder<MessageDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleText", &MessageDialog::titleText)
        .Field("messageText", &MessageDialog::messageText)
        .Field("okButton", &MessageDialog::okButton);
}

MessageDialog* MessageDialog::ShowDialog(const std::string& title, const std::string& message) {
    // The same notice twice stays one dialog; a different one opens over it.
    for (const auto& entry : dialogs) {
        // The stack can hold destroyed dialogs and dialogs of other types, so liveness is tested
        // before the cast and either case is passed over.
        auto* open = IsLive(entry) ? dynamic_cast<MessageDialog*>(entry.get()) : nullptr;
        if (open && open->dialogContext.title == title && open->dialogContext.message == message)
            return open;
    }
    MessageDialogContext context;
    context.title = title;
    context.message = message;
    // The final true hides the banner; a reused notice returns earlier and leaves the banner
    // alone.
    return dynamic_cast<MessageDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<MessageDialog>(), std::move(context), true));
}

void MessageDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* ok = okButton.get()) {
        engine::Ref<MessageDialog> self(this);
        ok->onClick.Subscribe([self] {
            if (self)
                self->Close();
        });
    }
}

void MessageDialog::Show() {
    if (engine::Text* title = titleText.get())
        title->SetText(dialogContext.title);
    if (engine::Text* message = messageText.get())
        message->SetText(dialogContext.message);
    Dialog::Show();
}

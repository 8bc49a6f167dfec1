#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Text;
} // namespace engine

// What a message dialog shows.
class MessageDialogContext : public DialogContext {
public:
    std::string title;
    std::string message;
};

// A plain notice: a title, a message and one "OK" button that closes it.
class MessageDialog : public DialogT<MessageDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<MessageDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> okButton;

    // Shows the notice, or gives the one already up with the same title and message.
    static MessageDialog* ShowDialog(const std::string& title, const std::string& message);

    void Awake() override;
    using Dialog::Show;
    // Fills the texts from the context, then shows.
    void Show() override;
};

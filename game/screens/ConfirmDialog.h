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

// What a yes/no question asks and what each answer does.
class ConfirmDialogContext : public DialogContext {
public:
    std::string title;
    std::string message;
    std::function<void()> onYes;
    // Optional; the back action closes the dialog without it.
    std::function<void()> onNo;
};

// A yes/no question ("Quit the game?"): "Yes" closes the dialog and runs its action, "No" only closes it
// (and runs the no action when there is one).
class ConfirmDialog : public DialogT<ConfirmDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<ConfirmDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;

    // Shows the question, or gives the one already up with the same title and message (the first one's
    // actions stay).
    static ConfirmDialog* ShowDialog(const std::string& title, const std::string& message,
                                     std::function<void()> onYes, std::function<void()> onNo = nullptr);

    void Awake() override;
    using Dialog::Show;
    void Show() override;

    void Yes();
    void No();
};

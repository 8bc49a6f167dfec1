#pragma once
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

class RateUsDialogContext : public DialogContext {
public:
    // Carried for the caller's sake; closing runs nothing.
    std::function<void()> OnCloseAction;
};

// Asks the player for one to five stars. Four or fewer offer to send feedback; five thank the player and
// offer to rate the game in the store. Both go through the native host.
class RateUsDialog : public DialogT<RateUsDialogContext> {
public:
    static constexpr int kStarCount = 5;
    static constexpr const char* kThankYou = "Thank You";

    static void Reflect(engine::TypeBuilder<RateUsDialog>& t);

    // Set in the template.
    engine::Ref<engine::Transform> StartsParent;
    engine::Ref<engine::Transform> BtnsTra;
    engine::Ref<engine::Button> SubmitBtn;
    engine::Ref<engine::Transform> FiveTextTra;
    engine::Ref<engine::Text> text_Title;
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Button> closeButton;
    // The lit image of each star button, left to right; found on show.
    std::vector<engine::Ref<engine::Image>> Starts;

    // Ignored while a rate-us dialog is up.
    static RateUsDialog* ShowDialog(std::function<void()> onCloseAction);

    void Awake() override;
    using Dialog::Show;
    void Show() override;

    // Star s (0 for the leftmost) pressed.
    void OnStarClicked(int s);
    // The submit button's two actions.
    void Feedback();
    void Rate();

    // The star chosen last, or -1.
    int ChosenStar() const { return chosen_; }

private:
    std::vector<engine::Ref<engine::Button>> starButtons_;
    int chosen_ = -1;
};

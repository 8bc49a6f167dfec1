/*
 * Asks for a star rating and sends the player on according to the answer. Show collects the star
 * buttons and hides the submit panel; a tap on a star runs OnStarClicked, which lights the stars,
 * reveals the panel and decides what the submit button does. The top rating leads to Rate,
 * anything lower to Feedback, and both close the dialog after calling the platform API.
 */
#include "game/screens/RateUsDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<RateUsDialog>("RateUsDialog"), true);

// Replaces every action of a button by one.
void ReplaceClick(engine::Button* button, std::function<void()> action) {
    if (!button)
        return;
    button->onClick.Clear();
    button->onClick.Subscribe(std::move(action));
}
} // namespace

void RateUsDialog::Reflect(engine::TypeBuilder<RateUsDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("StartsParent", &RateUsDialog::StartsParent)
        .Field("BtnsTra", &RateUsDialog::BtnsTra)
        .Field("SubmitBtn", &RateUsDialog::SubmitBtn)
        .Field("FiveTextTra", &RateUsDialog::FiveTextTra)
        .Field("text_Title", &RateUsDialog::text_Title)
        .Field("bg", &RateUsDialog::bg)
        .Field("closeButton", &RateUsDialog::closeButton);
}

// Returns null when a dialog of this name is already showing or the object shown has another type;
// onCloseAction is then not necessarily stored.
RateUsDialog* RateUsDialog::ShowDialog(std::function<void()> onCloseAction) {
    const std::string name = SimpleTypeName<RateUsDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    RateUsDialogContext context;
    context.OnCloseAction = std::move(onCloseAction);
    return dynamic_cast<RateUsDialog*>(DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

void RateUsDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<RateUsDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

// Rebuilds the star lists from the children of StartsParent, so they do not double when the dialog
// is shown again. Children without a Button are skipped.
void RateUsDialog::Show() {
    Starts.clear();
    starButtons_.clear();
    chosen_ = -1;
    engine::Ref<RateUsDialog> self(this);
    if (engine::Transform* parent = StartsParent.get()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::Transform* star = parent->GetChild(i);
            auto* button = star->gameObject()->GetComponent<engine::Button>();
            if (!button)
                continue;
            // The lit look of a star is the Image on its first child, switched on and off as a
            // whole object.
            engine::Image* lit = star->childCount() > 0
                                     ? star->GetChild(0)->gameObject()->GetComponent<engine::Image>()
                                     : nullptr;
            if (lit)
                lit->gameObject()->SetActive(false);
            // A star without a lit image still adds an empty entry, which keeps Starts and
            // starButtons_ the same length.
            Starts.emplace_back(lit);
            starButtons_.emplace_back(button);
            // The star's place among its siblings is its count.
            const int index = star->GetSiblingIndex();
            ReplaceClick(button, [self, index] {
                if (self)
                    self->OnStarClicked(index);
            });
        }
    }
    // Hidden until a star is tapped, because the submit button gets its action only in
    // OnStarClicked.
    if (engine::Transform* panel = BtnsTra.get())
        panel->gameObject()->SetActive(false);
    if (engine::Transform* five = FiveTextTra.get())
        five->gameObject()->SetActive(false);
    Dialog::Show();
}

// The index s counts from 0, so s = 2 lights entries 0, 1 and 2, three stars in all. Stars above s
// are switched off, which lets a later, lower choice correct a higher one.
void RateUsDialog::OnStarClicked(int s) {
    SoundHelper::Button();
    chosen_ = s;
    for (size_t i = 0; i < Starts.size(); ++i)
        if (engine::Image* lit = Starts[i].get())
            lit->gameObject()->SetActive(static_cast<int>(i) <= s);
    if (engine::Transform* panel = BtnsTra.get())
        panel->gameObject()->SetActive(true);

    engine::Ref<RateUsDialog> self(this);
    // Only the last star passes this test as top rating: with a count of 5, s from 0 to 3 leads to
    // Feedback and 4 to Rate. The early return leaves the stars clickable, so the player can still
    // change the choice, and ReplaceClick then swaps the submit action.
    if (s < kStarCount - 1) {
        ReplaceClick(SubmitBtn.get(), [self] {
            if (self)
                self->Feedback();
        });
        return;
    }
    ReplaceClick(SubmitBtn.get(), [self] {
        if (self)
            self->Rate();
    });
    if (engine::Transform* five = FiveTextTra.get())
        five->gameObject()->SetActive(true);
    if (engine::Text* title = text_Title.get())
        title->SetText(kThankYou);
    // Runs after the extra text is shown and the title replaced, so the frame is laid out with the
    // new contents at once.
    if (engine::Image* frame = bg.get())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(frame->rectTransform());
    // Five stars is the answer: the player now only confirms it.
    for (auto& button : starButtons_)
        if (engine::Button* b = button.get())
            b->SetInteractable(false);
}

void RateUsDialog::Feedback() {
    SoundHelper::Button();
    Core::Reg::PlatformAPI().ContactUs();
    Close();
}

void RateUsDialog::Rate() {
    SoundHelper::Button();
    Core::Reg::PlatformAPI().RateUs();
    Close();
}

#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Text;
} // namespace engine

// What a tip shows.
class TipsDialogContext : public DialogContext {
public:
    std::string tipsContext;
    // On the framed panel; otherwise as a plain outlined line.
    bool withBg = true;
    // A plain line in red instead of white.
    bool isWarning = false;
};

// The short message that floats over the screen for two seconds: refusals ("Coins not enough", "Mp not
// enough") and notices. It takes no taps, so the screen under it stays usable.
class TipsDialog : public DialogT<TipsDialogContext> {
public:
    // Seconds a tip stays up.
    static constexpr float kShowTime = 2;

    static void Reflect(engine::TypeBuilder<TipsDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> tipsTxt;
    engine::Ref<engine::Text> withoutBgTxt;

    // Shows the tip unless one with the same text is already up (different tips may be up together); gives
    // the tip showing that text, or none when the template is missing.
    static TipsDialog* ShowDialog(const std::string& tips, bool withBg = true, bool isWarning = false);

    using Dialog::Show;
    void Show() override;
    bool isOpenSoundOn() const override { return false; }

private:
    // The timed close, which leaves the dialogs shown after the tip on the stack.
    void CloseOnTime();
};

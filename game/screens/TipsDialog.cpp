#include "game/screens/TipsDialog.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/app/Timer.h"
#include "game/app/TypeName.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<TipsDialog>("TipsDialog"), true);

const engine::Color kPlainColor = engine::Color::white();
const engine::Color kWarningColor{0.94f, 0.23f, 0.2f, 1};
} // namespace

void TipsDialog::Reflect(engine::TypeBuilder<TipsDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>().Field("tipsTxt", &TipsDialog::tipsTxt).Field("withoutBgTxt", &TipsDialog::withoutBgTxt);
}

TipsDialog* TipsDialog::ShowDialog(const std::string& tips, bool withBg, bool isWarning) {
    // A tap repeated on a refused control must not pile up copies of the same tip.
    for (const auto& entry : dialogs) {
        auto* open = IsLive(entry) ? dynamic_cast<TipsDialog*>(entry.get()) : nullptr;
        if (open && open->dialogContext.tipsContext == tips)
            return open;
    }
    TipsDialogContext context;
    context.tipsContext = tips;
    context.withBg = withBg;
    context.isWarning = isWarning;
    return dynamic_cast<TipsDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<TipsDialog>(), std::move(context), true));
}

void TipsDialog::Show() {
    if (engine::Text* framed = tipsTxt.get()) {
        framed->SetText(dialogContext.tipsContext);
        // The panel is the framed text's parent (the text alone when it sits straight in the frame).
        engine::Transform* parent = framed->transform()->parent();
        engine::GameObject* panel =
            parent && parent != frameImage.get() ? parent->gameObject() : framed->gameObject();
        panel->SetActive(dialogContext.withBg);
    }
    if (engine::Text* plain = withoutBgTxt.get()) {
        plain->SetText(dialogContext.tipsContext);
        plain->SetColor(dialogContext.isWarning ? kWarningColor : kPlainColor);
        plain->gameObject()->SetActive(!dialogContext.withBg);
    }
    Dialog::Show();
    engine::Ref<TipsDialog> self(this);
    // Real time: a tip is there to be read, so it stays two seconds at double speed and also goes away
    // while the game is paused under it.
    Timer::ScheduleRealtime(
        kShowTime,
        [self] {
            if (self)
                self->CloseOnTime();
        },
        this);
}

void TipsDialog::CloseOnTime() {
    // Tips end on their own timers, so an older tip often closes under a newer one. Closing takes every
    // dialog above the closing one off the stack with it; moving the tip to the top first keeps the
    // tips and dialogs shown after it known to the stack (and a repeated tip still finds its copy).
    auto it = std::find_if(dialogs.begin(), dialogs.end(), [this](const auto& e) { return e.id() == id(); });
    if (it != dialogs.end()) {
        engine::Ref<Dialog> entry = *it;
        dialogs.erase(it);
        dialogs.push_back(entry);
    }
    Close();
}

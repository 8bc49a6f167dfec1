/*
 * Pops up a short text at a given screen point, lets it grow and rise, fades it and closes itself.
 * Show sets the text and works out start_ in the coordinates of the tip's parent, and
 * ShowAppearance animates from there, so Show's part must come first. The animation's end is what
 * closes the dialog, and OnDestroy kills it if the dialog goes earlier.
 */
#include "game/screens/UpgradeTipsDialog.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/app/TypeName.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<UpgradeTipsDialog>("UpgradeTipsDialog"), true);
} // namespace

void UpgradeTipsDialog::Reflect(engine::TypeBuilder<UpgradeTipsDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("canvasGroup", &UpgradeTipsDialog::canvasGroup)
        .Field("tipTr", &UpgradeTipsDialog::tipTr)
        .Field("tipTxt", &UpgradeTipsDialog::tipTxt);
}

UpgradeTipsDialog* UpgradeTipsDialog::ShowDialog(UpgradeTipsDialogContext context) {
    return dynamic_cast<UpgradeTipsDialog*>(
        DialogUtil::ShowDialogWithContext(SimpleTypeName<UpgradeTipsDialog>(), std::move(context), true));
}

UpgradeTipsDialog* UpgradeTipsDialog::ShowDialog(const engine::Component* source, const std::string& info) {
    UpgradeTipsDialogContext context;
    context.info = info;
    // With no source, or one without a RectTransform, the context keeps its default position.
    if (const auto* rect = source ? source->GetComponent<engine::RectTransform>() : nullptr)
        context.pos = engine::RectTransformUtility::ScreenCenter(rect);
    return ShowDialog(std::move(context));
}

void UpgradeTipsDialog::OnDestroy() {
    // The fade works on a raw CanvasGroup pointer, so the sequence is stopped before the dialog is
    // torn down.
    rise_.Kill();
    Dialog::OnDestroy();
}

void UpgradeTipsDialog::Show() {
    if (engine::Text* text = tipTxt.get())
        text->SetText(dialogContext.info);
    // The tip's parent covers the screen, so the button's screen point is a point of the parent.
    start_ = {};
    if (engine::Transform* tip = tipTr.get()) {
        engine::Transform* parent = tip->parent();
        const auto* area = parent ? engine::RectTransform::Of(parent->gameObject()) : nullptr;
        engine::Vector2 local;
        // If the parent has no rectangle or the conversion fails, start_ stays at the parent's
        // local origin.
        if (area &&
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, dialogContext.pos, local))
            start_ = local;
    }
    Dialog::Show();
}

void UpgradeTipsDialog::ShowAppearance() {
    engine::Transform* tip = tipTr.get();
    if (!tip) {
        // Without a tip there is no animation, and so no completion to close the dialog later.
        Close();
        return;
    }
    tip->SetLocalPosition({start_.x, start_.y, 0});
    tip->SetLocalScale({0, 0, 1});
    engine::CanvasGroup* group = canvasGroup.get();
    // The fade ends at alpha 0, so a repeated showing would be invisible without this reset.
    if (group)
        group->SetAlpha(1);

    // Stops an earlier run, which would otherwise move and scale the same tip along with the new
    // one.
    rise_.Kill();
    rise_ = engine::Sequence::Create();
    rise_.Append(
        engine::Tween::Scale(tip, engine::Vector3{1, 1, 1}, kRiseTime).SetEase(engine::Ease::OutBack));
    // Joined, so it runs alongside the scaling. A tip starting at y 100 ends at 100 + kRise, while
    // OutBack takes the scale a little past 1 before it settles.
    rise_.Join(engine::Tween::LocalMoveY(tip, start_.y + kRise, kRiseTime).SetEase(engine::Ease::OutCubic));
    // Placed at kFadeAt from the sequence's start, whatever was appended before. Without a group
    // the tip doesn't fade and the dialog closes when the rise ends.
    if (group)
        rise_.Insert(kFadeAt,
                     engine::Tween::To([group] { return group->alpha(); },
                                       [group](float a) { group->SetAlpha(a); }, 0.0f, kFadeTime, group));
    engine::Ref<UpgradeTipsDialog> self(this);
    rise_.OnComplete([self] {
        if (self)
            self->Close();
    });
    // Real time, like every dialog: the tip reads the same at double speed and over a paused game.
    rise_.SetUpdate(true).SetTimeScale(1).SetLink(gameObject());
}

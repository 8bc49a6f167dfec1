#pragma once
#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "game/ui/Dialog.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class ScrollRect;
class Text;
} // namespace engine

// Who dealt the damage on the player's side in the last finished battle, largest first; a notice when no
// battle has been fought yet. Opened from the camp.
class BattleStatsDialog : public Dialog {
public:
    static void Reflect(engine::TypeBuilder<BattleStatsDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleText;
    // The notice shown instead of the list when there is nothing to show.
    engine::Ref<engine::Text> tipText;
    // The row template, a BattleStatsItem.
    engine::TemplateRef tileItem;
    engine::Ref<engine::ScrollRect> allTilesScrollView;
    engine::Ref<engine::Button> closeButton;

    // Ignored while one is up.
    static BattleStatsDialog* ShowDialog();

    void Awake() override;
    using Dialog::Show;
    void Show() override;

private:
    void FillRows();
};

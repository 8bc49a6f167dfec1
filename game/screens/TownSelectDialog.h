#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "game/player/TileData.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class ScrollRect;
class Text;
} // namespace engine
class TownSelectItem;

class TownSelectDialogContext : public DialogContext {
public:
    // The build point's key.
    int pos = 0;
    // The building standing there, or 0 (carried for the caller).
    int buildingType = 0;
};

// The town's buildings for one build point, opened by tapping the point: one card each for the buildings
// the player may place (the gold mine is not among them); a card opens the building's detail window.
class TownSelectDialog : public DialogT<TownSelectDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<TownSelectDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::ScrollRect> allTilesScrollView;
    // The card template, a TownSelectItem.
    engine::TemplateRef tileItem;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<TownSelectItem>> townItems;
    int pos = 0;

    // Ignored while one is up.
    static TownSelectDialog* ShowDialog(int pos, int buildingType);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    // Builds the cards the first time, refreshes them afterwards.
    void LoadData();
    void OnItemClick(const TileData& data);

private:
    void ScrollToSelected(int selected);
};

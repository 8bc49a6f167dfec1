/*
 * Lists the swappable buildings of the player record as cards for one build point. Show takes the
 * point from the context and calls LoadData, which creates the cards once and later refills them
 * by index. A card's click comes back to OnItemClick, which opens the detail window with a
 * callback into LoadData, so changes made there reach the cards. The cards hold copies of the
 * tiles, which is why they need that reload.
 */
#include "game/screens/TownSelectDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/app/Timer.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/data/EnumNames.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/TownDetailDialog.h"
#include "game/screens/TownSelectItem.h"
#include "game/ui/DialogUtil.h"
#include "game/ui/ScrollViewNevigation.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<TownSelectDialog>("TownSelectDialog"), true);

// The buildings the player may place, in record order.
std::vector<TileData> SwappableBuildings() {
    // The entries are copied, so the result doesn't follow later changes to the record. With no
    // player data it is empty and no cards are made.
    std::vector<TileData> list;
    const PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData)
        return list;
    for (const TileData& b : pdm.playerData->buildings)
        if (b.canSwap)
            list.push_back(b);
    return list;
}
} // namespace

void TownSelectDialog::Reflect(engine::TypeBuilder<TownSelectDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleText", &TownSelectDialog::titleText)
        .Field("allTilesScrollView", &TownSelectDialog::allTilesScrollView)
        .Field("tileItem", &TownSelectDialog::tileItem)
        .Field("closeButton", &TownSelectDialog::closeButton);
}

// Null also when the dialog is already up, so a caller can't use the result to reach the open one.
TownSelectDialog* TownSelectDialog::ShowDialog(int pos, int buildingType) {
    const std::string name = SimpleTypeName<TownSelectDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    TownSelectDialogContext context;
    context.pos = pos;
    context.buildingType = buildingType;
    return dynamic_cast<TownSelectDialog*>(DialogUtil::ShowDialogWithContext(name, std::move(context), true));
}

void TownSelectDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<TownSelectDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void TownSelectDialog::OnDestroy() {
    Dialog::OnDestroy();
    // Saves once more as the window goes, besides the saves the detail window makes after each
    // change.
    PlayerDataManager::Instance().SavePlayerData();
}

void TownSelectDialog::Show() {
    // Has to come before LoadData, which uses the point to highlight cards and to pick the one to
    // scroll to.
    pos = dialogContext.pos;
    if (engine::Text* title = titleText.get())
        title->SetText("Town");
    LoadData();
    Dialog::Show();
}

void TownSelectDialog::LoadData() {
    const std::vector<TileData> list = SwappableBuildings();
    // Card i is refilled with building i, so this relies on the swappable buildings keeping their
    // order while the dialog lives. The loop stops at the shorter of the two lists. Returning here
    // also skips the scrolling, so the list stays where the player left it after a change.
    if (!townItems.empty()) {
        for (size_t i = 0; i < townItems.size() && i < list.size(); ++i)
            if (TownSelectItem* item = townItems[i].get())
                item->SetData(list[i], this, pos);
        return;
    }
    engine::ScrollRect* scroll = allTilesScrollView.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // No card has been stored at this point, so a later LoadData tries to build them again.
    if (!content) {
        engine::Log::Warn("TownSelectDialog has no scroll content for its cards");
        return;
    }
    int selected = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        auto* item = engine::InstantiateAs<TownSelectItem>(tileItem, content->transform());
        if (!item) {
            engine::Log::Warn("TownSelectDialog: the card template \"" + tileItem.path() +
                              "\" gives no card");
            // Every card comes from the same template, so the loop stops at the first failure
            // instead of repeating the warning. Cards already made are kept.
            break;
        }
        item->SetData(list[i], this, pos);
        // Named after the building, so scripts and tests reach each card.
        item->gameObject()->SetName("Card_" + CsvHandle::EnumName(list[i].buildingType));
        townItems.emplace_back(item);
        // The loop index is also the index in townItems, as each completed pass adds one card. For
        // point 4, with the third building standing at 4, selected becomes 2; it stays -1 if the
        // point is empty.
        if (list[i].pos == pos)
            selected = static_cast<int>(i);
    }
    engine::Ref<TownSelectDialog> self(this);
    // Put off to the end of the frame, after all cards are made and the Show that called this has
    // finished. The dialog may be gone by then, hence the Ref.
    Timer::ScheduleEndOfFrame(
        [self, selected] {
            if (TownSelectDialog* d = self.get())
                d->ScrollToSelected(selected);
        },
        this);
}

void TownSelectDialog::ScrollToSelected(int selected) {
    engine::ScrollRect* scroll = allTilesScrollView.get();
    if (!scroll)
        return;
    // Covers -1 for an empty point, an index past the cards, and a card destroyed since it was
    // chosen. All three end in the default position below.
    TownSelectItem* item = selected >= 0 && selected < static_cast<int>(townItems.size())
                               ? townItems[static_cast<size_t>(selected)].get()
                               : nullptr;
    if (!item) {
        scroll->SetNormalizedPosition({0, 1});
        return;
    }
    auto* nav = scroll->GetComponent<ScrollViewNevigation>();
    // Added on first need, so the template doesn't have to carry the component.
    if (!nav)
        nav = scroll->gameObject()->AddComponent<ScrollViewNevigation>();
    nav->Nevigate(item->GetComponent<engine::RectTransform>());
}

void TownSelectDialog::OnItemClick(const TileData& data) {
    SoundHelper::Button();
    engine::Ref<TownSelectDialog> self(this);
    // Passes the list's own point, not the position in the tile, since that is where the building
    // would be placed. The detail window may outlive this one, so the callback tests the Ref
    // before reloading.
    TownDetailDialog::ShowDialog(pos, data, [self] {
        if (TownSelectDialog* d = self.get())
            d->LoadData();
    });
}

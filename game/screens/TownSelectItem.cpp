/*
 * Draws one building's card from a copy of its tile and passes clicks on to the list dialog.
 * SetData does all the drawing and may run many times on the same card, so it sets each marker
 * both on and off. Awake only wires the button, and a click hands the stored tile to the owner,
 * which opens the detail window.
 */
#include "game/screens/TownSelectItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/CurrencyManager.h"
#include "game/screens/TownSelectDialog.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<TownSelectItem>("TownSelectItem"), true);

// Parts the template leaves out are skipped, so a card may lack any of its markers.
void Show(const engine::Ref<engine::Transform>& t, bool on) {
    if (engine::Transform* tr = t.get())
        tr->gameObject()->SetActive(on);
}
} // namespace

void TownSelectItem::Reflect(engine::TypeBuilder<TownSelectItem>& t) {
    (void)kRegistered;
    t.Field("bg", &TownSelectItem::bg)
        .Field("chooseBg", &TownSelectItem::chooseBg)
        .Field("normalBg", &TownSelectItem::normalBg)
        .Field("townName", &TownSelectItem::townName)
        .Field("townIcon", &TownSelectItem::townIcon)
        .Field("buyTxt", &TownSelectItem::buyTxt)
        .Field("townLv", &TownSelectItem::townLv)
        .Field("equipImg", &TownSelectItem::equipImg)
        .Field("coinIcon", &TownSelectItem::coinIcon)
        .Field("ownTr", &TownSelectItem::ownTr);
}

void TownSelectItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<TownSelectItem> self(this);
        button->onClick.Subscribe([self] {
            if (TownSelectItem* item = self.get())
                item->Click();
        });
    }
}

void TownSelectItem::SetData(const TileData& tile, TownSelectDialog* owner, int pos) {
    // Kept for Click, which sends the tile as it was at the last SetData.
    data = tile;
    dialog = owner;
    const int type = static_cast<int>(tile.buildingType);
    // Highlights only the building on the chosen point. With point 4, a tile at 4 gets chooseBg,
    // while one at 7 or an unplaced one at -1 gets normalBg.
    if (engine::Image* image = bg.get())
        image->SetSprite(tile.pos == pos ? chooseBg : normalBg);
    auto units = Tessel::Table::Table<SoldierModel>::Ins();
    auto model = units ? units->GetModel(type) : nullptr;
    if (engine::Text* name = townName.get())
        name->SetText(model ? model->name : "");
    if (engine::Image* icon = townIcon.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetBuildingIconById(type))
                icon->SetSprite(sprite->id());
    // A building not yet bought has level 0 and is shown as "Lv.1".
    if (engine::Text* lv = townLv.get())
        lv->SetText("Lv." + std::to_string(std::max(tile.lv, 1)));
    const bool owned = tile.lv > 0;
    const bool placed = tile.pos >= 0;
    // Level 0 at -1 shows the coin icon, level 3 at -1 shows ownTr, and level 3 at position 7
    // shows equipImg.
    Show(equipImg, placed);
    Show(ownTr, owned && !placed);
    Show(coinIcon, !owned);
    if (engine::Text* price = buyTxt.get()) {
        // Switched on every call, because a refill after a purchase must hide the price that the
        // same card showed before.
        price->gameObject()->SetActive(!owned);
        if (!owned) {
            auto attributes = Tessel::Table::Table_SoldierAttribute::Ins();
            // The price is the upgradeCost of the level 1 row, the same figure the detail window
            // charges.
            auto row = attributes ? attributes->GetModel(type, 1) : nullptr;
            const int cost = row ? row->upgradeCost : 0;
            price->SetText(std::to_string(cost));
            // Worked out only here. The card doesn't listen for coin changes, so the colour holds
            // until the next SetData.
            price->SetColor(CurrencyManager::Instance().Coins() < cost ? engine::Color::red()
                                                                       : engine::Color::white());
        }
    }
}

void TownSelectItem::Click() {
    // Does nothing once the dialog is gone. The click sound is left to OnItemClick.
    if (TownSelectDialog* d = dialog.get())
        d->OnItemClick(data);
}

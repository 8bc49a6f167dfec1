#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/player/TileData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Image;
class Text;
} // namespace engine
class TownSelectDialog;

// One building's card in the town list: its name, icon and level, and whether it stands on the chosen
// point, stands elsewhere, is owned but unplaced, or is still to be bought (with its price).
class TownSelectItem : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<TownSelectItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> bg;
    std::string chooseBg;
    std::string normalBg;
    engine::Ref<engine::Text> townName;
    engine::Ref<engine::Image> townIcon;
    engine::Ref<engine::Text> buyTxt;
    engine::Ref<engine::Text> townLv;
    engine::Ref<engine::Transform> equipImg;
    engine::Ref<engine::Transform> coinIcon;
    engine::Ref<engine::Transform> ownTr;

    TileData data;
    engine::Ref<TownSelectDialog> dialog;

    void Awake() override;
    // Shows data as seen from the dialog's build point pos.
    void SetData(const TileData& data, TownSelectDialog* dialog, int pos);
    void Click();
};

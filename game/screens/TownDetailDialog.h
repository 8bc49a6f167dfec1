#pragma once
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/player/TileData.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
} // namespace engine
class SoldierModel;

class TownDetailDialogContext : public DialogContext {
public:
    // The build point the dialog places on.
    int planePos = 0;
    // The building (its id finds the record's own entry).
    TileData tileData;
    // Run after every change, so the list behind refreshes.
    std::function<void()> dataChangeAction;
};

// One town building: what it does, and buy (coins, once), place it on the chosen point, or take it off
// the map. One building of each kind exists; placing it on a point held by another takes that one off.
class TownDetailDialog : public DialogT<TownDetailDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<TownDetailDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Text> descriptionTxt;
    engine::Ref<engine::Text> buyTxt;
    engine::Ref<engine::Transform> equipTr;
    engine::Ref<engine::Transform> buyTr;
    engine::Ref<engine::Transform> removeTr;
    engine::Ref<engine::Button> closeButton;

    int level = 0;
    int buyCoins = 0;
    std::shared_ptr<const SoldierModel> soldierModel;

    static TownDetailDialog* ShowDialog(int planePos, const TileData& tileData,
                                        std::function<void()> dataChangeAction);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;

    void OnBuyClick();
    void OnEquipClick();
    void OnRemoveClick();

private:
    void ShowButtons(bool equip, bool buy, bool remove);
    void RecolourPrice();
    // Places the building on planePos (taking whatever stood there off the map) and saves the record.
    void Equip();
    engine::EventToken coinToken_;
};

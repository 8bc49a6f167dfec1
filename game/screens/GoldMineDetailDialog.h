#pragma once
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/player/TileData.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Text;
} // namespace engine
class SoldierModel;

class GoldMineDetailDialogContext : public DialogContext {
public:
    int planePos = 0;
    TileData tileData;
    // The mine sets itself up again at its new level.
    std::function<void()> upgradeAction;
};

// The gold mine's level: coins by the hour, workers, income per delivery, and the upgrade for diamonds and
// contracts (contracts come from winning boss levels).
class GoldMineDetailDialog : public DialogT<GoldMineDetailDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<GoldMineDetailDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Text> speedTxt;
    engine::Ref<engine::Text> workersNumTxt;
    engine::Ref<engine::Text> incomeCountTxt;
    engine::Ref<engine::Text> contractNumTxt;
    engine::Ref<engine::Text> upgradeTxt;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> closeButton;

    int level = 0;
    int upgradeContract = 0;
    int upgradeDiamond = 0;
    int maxLevel = 0;
    std::shared_ptr<const SoldierModel> soldierModel;

    // Ignored while one is up.
    static GoldMineDetailDialog* ShowDialog(int planePos, const TileData& tileData,
                                            std::function<void()> upgradeAction);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::Close;
    void Close(std::function<void()> onComplete, bool isCloseAnim) override;

    void OnUpgradeClick();

private:
    void ShowLevel(int lv);
    void RecolourDiamonds();
    engine::EventToken gemToken_;
};

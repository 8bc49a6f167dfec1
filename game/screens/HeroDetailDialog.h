#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/player/HeroData.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
class Transform;
} // namespace engine
class HeroSkillInfo;
class SoldierModel;

// The unit shown and where it would stand.
class HeroDetailDialogContext : public DialogContext {
public:
    int planePos = -1;
    // The unit's entry in the player record (found again by id, so the record stays the one truth).
    HeroData heroData;
    std::function<void()> dataChangeAction;
};

// One unit's details: damage and hit points at its level, its skill, and the commands buy, upgrade, place
// on the tapped position and remove from the grid. Prices turn red while the coins held fall short.
class HeroDetailDialog : public DialogT<HeroDetailDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<HeroDetailDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleTxt, levelTxt, damageTxt, hpTxt, buyTxt, upgradeTxt, skillTitleTxt,
        descriptionTxt, mpCostTxt, cdTxt;
    engine::Ref<engine::Image> iconImg, headBgImg, attributeImg, skillIconImg;
    engine::Ref<engine::Transform> damageTr, hpTr, equipTr, removeTr, upgradeTr, buyTr, skillInfoTr,
        skillIconTr;
    engine::Ref<engine::Button> buyButton, upgradeButton, equipButton, removeButton, closeButton;

    std::shared_ptr<SoldierModel> soldierModel;
    int maxLevel = 0;
    int level = 0;
    int buyCoins = 0;
    int upgradeCoins = 0;
    std::shared_ptr<HeroSkillInfo> heroSkillInfo;

    static HeroDetailDialog* ShowDialog(int planePos, const HeroData& heroData,
                                        std::function<void()> dataChangeAction);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;
    using Dialog::Close;
    void Close(std::function<void()> onComplete, bool isCloseAnim) override;

    void OnBuyClick();
    void OnUpgradeClick();
    void OnEquipClick();
    void OnRemoveClick();

    // The record's entry of the unit shown; none when the record lost it.
    HeroData* Hero() const;

private:
    void Refresh();
    void Place();
    void RaiseLevel();
    void ShowButtons();
    void OnCoinsChange(int coins);
    engine::EventToken coinsToken_{};
    bool subscribed_ = false;
};

#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/player/GearInfo.h"
#include "game/ui/DialogContext.h"
#include "game/ui/DialogT.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

// The gear piece shown.
class GearDetailDialogContext : public DialogContext {
public:
    GearInfo treasureInfo;
};

// One gear piece: what it gives, and buy (coins), wear or take off. Wearing a piece takes off the one in
// its slot; the camp's wall hit points and mana follow the castle and mana pieces at once.
class GearDetailDialog : public DialogT<GearDetailDialogContext> {
public:
    static void Reflect(engine::TypeBuilder<GearDetailDialog>& t);

    // Set in the template.
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> descriptionTxt;
    engine::Ref<engine::Text> buyTxt;
    engine::Ref<engine::Transform> equipTr;
    engine::Ref<engine::Transform> removeTr;
    engine::Ref<engine::Transform> buyTr;
    engine::Ref<engine::Button> equipButton, removeButton, buyButton, closeButton;

    // Ignored while one is up.
    static GearDetailDialog* ShowDialog(const GearInfo& treasureInfo);

    void Awake() override;
    void OnDestroy() override;
    using Dialog::Show;
    void Show() override;

    void OnEquipClick();
    void OnRemoveClick();
    void OnBuyClick();

    // Whether a piece of this attribute changes the wall's hit points or mana on the camp screen.
    static bool ChangesCampLabels(AttributeType type);

private:
    void Equip();
    void RefreshCampLabels() const;
    void OnCoinsChange(int coins);
    engine::EventToken coinsToken_{};
    bool subscribed_ = false;
};

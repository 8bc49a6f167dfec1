#pragma once
#include <array>

#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "game/player/AttributeManager.h"
#include "game/ui/Dialog.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Transform;
} // namespace engine
class EquipGearItem;

// Every gear piece and the five slots they are worn in; a card or a worn slot opens the piece's details.
class GearListDialog : public Dialog {
public:
    static void Reflect(engine::TypeBuilder<GearListDialog>& t);

    // Set in the template.
    engine::Ref<engine::Transform> contentTr;
    engine::TemplateRef gearItemPrefab;
    std::array<engine::Ref<EquipGearItem>, AttributeManager::EQUIP_COUNT> equipGearItems;
    engine::Ref<engine::Button> closeButton;

    // Ignored while one is up.
    static GearListDialog* ShowDialog();

    void Awake() override;
    using Dialog::Show;
    void Show() override;
};

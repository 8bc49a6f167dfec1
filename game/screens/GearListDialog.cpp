/*
 * Lists the gear pieces as cards and shows the worn ones in their slots. ShowDialog opens the
 * window and hides the ad banner, and Show then builds the content from AttributeManager before
 * the base class shows it. The cards keep themselves current afterwards through their own event
 * handlers.
 */
#include "game/screens/GearListDialog.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/screens/EquipGearItem.h"
#include "game/screens/GearItem.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GearListDialog>("GearListDialog"), true);
} // namespace

void GearListDialog::Reflect(engine::TypeBuilder<GearListDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("contentTr", &GearListDialog::contentTr)
        .Field("gearItemPrefab", &GearListDialog::gearItemPrefab)
        .Field("equipGearItems", &GearListDialog::equipGearItems)
        .Field("closeButton", &GearListDialog::closeButton);
}

GearListDialog* GearListDialog::ShowDialog() {
    const std::string name = SimpleTypeName<GearListDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    auto* dialog = dynamic_cast<GearListDialog*>(DialogUtil::ShowDialog(name));
    // The banner is hidden only when the dialog really opened; a refused or failed opening leaves
    // it as it is.
    if (dialog)
        Core::Reg::PlatformAPI().HideBanner();
    return dialog;
}

void GearListDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<GearListDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void GearListDialog::Show() {
    // Every slot is emptied before the cards are made, because the loop below fills only the slots
    // in use. Done afterwards, this would wipe the worn pieces.
    for (int slot = 0; slot < AttributeManager::EQUIP_COUNT; ++slot)
        if (EquipGearItem* item = equipGearItems[static_cast<size_t>(slot)].get())
            item->Init(std::nullopt, slot);
    if (engine::Transform* content = contentTr.get()) {
        const AttributeManager manager = AttributeManager::Instance();
        for (const GearInfo& gear : manager.AllGear()) {
            auto* card = engine::InstantiateAs<GearItem>(gearItemPrefab, content);
            if (!card) {
                // All cards come from the same template, so the loop stops at the first failure
                // instead of logging the same warning for each piece.
                engine::Log::Warn("GearListDialog: the card template \"" + gearItemPrefab.path() +
                                  "\" gives no gear card");
                break;
            }
            card->gameObject()->SetName("GearItem_" + std::to_string(gear.Id()));
            card->Init(gear);
            // A piece not worn has position -1, which as a size_t would become a huge index; the
            // upper bound keeps the index inside the array.
            if (gear.equippedPos >= 0 && gear.equippedPos < AttributeManager::EQUIP_COUNT)
                if (EquipGearItem* slot = equipGearItems[static_cast<size_t>(gear.equippedPos)].get())
                    slot->Init(gear, gear.equippedPos);
        }
    }
    Dialog::Show();
}

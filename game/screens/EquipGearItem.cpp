/*
 * Draws one slot of worn gear and keeps it up to date. Init stores the piece and slot number and
 * shows either the icon or the empty socket. While enabled, the item hears EQUIP_GEAR_EQUIP, and
 * OnEquip calls Init again when the event concerns this slot. A tap on a filled slot opens the
 * piece's details.
 */
#include "game/screens/EquipGearItem.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/AppEvent.h"
#include "game/app/MultiValue.h"
#include "game/app/Reg.h"
#include "game/screens/GearDetailDialog.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<EquipGearItem>("EquipGearItem"), true);
using Core::Events::AppEventType;
} // namespace

void EquipGearItem::Reflect(engine::TypeBuilder<EquipGearItem>& t) {
    (void)kRegistered;
    t.Field("iconImg", &EquipGearItem::iconImg)
        .Field("bottomImg", &EquipGearItem::bottomImg)
        .Field("fullBottomSprite", &EquipGearItem::fullBottomSprite)
        .Field("emptyBottomSprite", &EquipGearItem::emptyBottomSprite)
        .Field("button", &EquipGearItem::button);
}

void EquipGearItem::Awake() {
    if (engine::Button* b = button.get()) {
        engine::Ref<EquipGearItem> self(this);
        b->onClick.Subscribe([self] {
            if (self)
                self->OnClick();
        });
    }
}

void EquipGearItem::OnEnable() {
    // Keeps adding and removing in pairs, so repeated enabling does not register the handler
    // twice.
    if (listening_)
        return;
    Core::Reg::EventDispatcher().AddEventListener(AppEventType::EQUIP_GEAR_EQUIP, this,
                                                  &EquipGearItem::OnEquip);
    listening_ = true;
}

void EquipGearItem::OnDisable() {
    if (!listening_)
        return;
    Core::Reg::EventDispatcher().RemoveEventListener(AppEventType::EQUIP_GEAR_EQUIP, this,
                                                     &EquipGearItem::OnEquip);
    listening_ = false;
}

void EquipGearItem::Init(const std::optional<GearInfo>& info, int slot) {
    treasureInfo = info;
    pos = slot;
    if (engine::Image* icon = iconImg.get()) {
        icon->gameObject()->SetActive(info.has_value());
        if (info)
            if (SpriteManager* sprites = SpriteManager::Instance())
                if (auto sprite = sprites->GetTalentIcon(info->Id())) {
                    icon->SetSprite(sprite->id());
                    // Follows SetSprite because the native size is that of the sprite now set.
                    icon->SetNativeSize();
                }
    }
    if (engine::Image* bottom = bottomImg.get())
        bottom->SetSprite(info ? fullBottomSprite : emptyBottomSprite);
}

void EquipGearItem::OnEquip(Core::Events::AppEvent& evt) {
    // An event without a gear and slot pair is ignored.
    auto value = evt.GetValue<Core::MultiValue<GearInfo, int>>();
    if (!value)
        return;
    const GearInfo& gear = value->v1;
    const int slot = value->v2;
    // A negative slot means the piece was taken off. The event does not say from where, so the
    // item compares ids: gear 7 with slot -1 empties the item that shows 7 and leaves the others
    // alone.
    if (slot < 0) {
        if (treasureInfo && treasureInfo->Id() == gear.Id())
            Init(std::nullopt, pos);
    } else if (slot == pos) {
        // The event's gear is const, so a copy is marked with its slot; OnClick later hands that
        // marked copy to the detail dialog.
        GearInfo worn = gear;
        worn.equippedPos = slot;
        Init(worn, pos);
    }
}

void EquipGearItem::OnClick() {
    if (treasureInfo)
        GearDetailDialog::ShowDialog(*treasureInfo);
}

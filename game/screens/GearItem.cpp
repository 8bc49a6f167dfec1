/*
 * Draws one gear card and keeps it in step with purchases and equipment changes made elsewhere.
 * Init takes a copy of the piece and sets the whole look; after that the event handlers update the
 * copy and redraw through ShowState. Events reach the card only between OnEnable and OnDisable. A
 * press opens the detail dialog with the card's current copy.
 */
#include "game/screens/GearItem.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/AppEvent.h"
#include "game/app/MultiValue.h"
#include "game/app/Reg.h"
#include "game/screens/GearDetailDialog.h"
#include "game/screens/ScreenUi.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<GearItem>("GearItem"), true);
using Core::Events::AppEventType;
} // namespace

void GearItem::Reflect(engine::TypeBuilder<GearItem>& t) {
    (void)kRegistered;
    t.Field("iconImg", &GearItem::iconImg)
        .Field("coinTxt", &GearItem::coinTxt)
        .Field("equipImg", &GearItem::equipImg)
        .Field("lockTxt", &GearItem::lockTxt)
        .Field("button", &GearItem::button);
}

engine::Color GearItem::IconColor(bool unlocked) {
    return unlocked ? engine::Color::white() : engine::Color(0.45f, 0.45f, 0.45f, 1);
}

void GearItem::Awake() {
    if (engine::Button* b = button.get()) {
        engine::Ref<GearItem> self(this);
        b->onClick.Subscribe([self] {
            if (self)
                self->OnClick();
        });
    }
}

void GearItem::OnEnable() {
    // The flag keeps a second enable from adding the handlers twice, which would run them twice
    // for one event.
    if (listening_)
        return;
    auto& bus = Core::Reg::EventDispatcher();
    bus.AddEventListener(AppEventType::EQUIP_GEAR_EQUIP, this, &GearItem::OnEquip);
    bus.AddEventListener(AppEventType::EQUIP_GEAR_BUY, this, &GearItem::OnBuy);
    listening_ = true;
}

void GearItem::OnDisable() {
    if (!listening_)
        return;
    // Removal names the same event, object and method as the adding did, so the two lists must be
    // changed together.
    auto& bus = Core::Reg::EventDispatcher();
    bus.RemoveEventListener(AppEventType::EQUIP_GEAR_EQUIP, this, &GearItem::OnEquip);
    bus.RemoveEventListener(AppEventType::EQUIP_GEAR_BUY, this, &GearItem::OnBuy);
    listening_ = false;
}

void GearItem::Init(const GearInfo& info) {
    treasureInfo = info;
    if (engine::Image* icon = iconImg.get()) {
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetTalentIcon(info.Id()))
                icon->SetSprite(sprite->id());
        icon->SetColor(IconColor(info.IsUnlock()));
    }
    ScreenUi::Show(equipImg.get(), info.equippedPos >= 0);
    // A locked piece with a cost of 300 shows its price, one with a cost of -1 shows the lock
    // text, and one with a cost of 0 shows neither.
    const bool forSale = !info.IsUnlock() && info.UpgradeCost() > 0;
    ScreenUi::Show(coinTxt.get(), forSale);
    if (forSale)
        ScreenUi::SetPrice(coinTxt.get(), info.UpgradeCost());
    ScreenUi::Show(lockTxt.get(), !info.IsUnlock() && info.UpgradeCost() < 0);
}

// Changes marks and colours only; the icon and the price text stay as Init left them.
void GearItem::ShowState(GearType type) {
    const bool unlocked = type == GearType::Unlock || type == GearType::Equipped;
    ScreenUi::Show(equipImg.get(), type == GearType::Equipped);
    ScreenUi::Show(coinTxt.get(), type == GearType::Coin);
    if (type == GearType::Coin)
        if (engine::Text* coin = coinTxt.get())
            coin->SetColor(engine::Color::yellow());
    ScreenUi::Show(lockTxt.get(), type == GearType::Lock);
    if (engine::Image* icon = iconImg.get())
        icon->SetColor(IconColor(unlocked));
}

void GearItem::OnEquip(Core::Events::AppEvent& evt) {
    auto value = evt.GetValue<Core::MultiValue<GearInfo, int>>();
    // Every listening card gets the event, so each one picks out its own piece by id. When a piece
    // is swapped, the old card hears -1 and the new one hears its slot, for example 2.
    if (!value || value->v1.Id() != treasureInfo.Id())
        return;
    treasureInfo.equippedPos = value->v2;
    ShowState(value->v2 >= 0 ? GearType::Equipped : GearType::Unlock);
}

void GearItem::OnBuy(Core::Events::AppEvent& evt) {
    auto value = evt.GetValue<GearInfo>();
    if (!value || value->Id() != treasureInfo.Id())
        return;
    // The event's record is used only for its id; the card raises its own copy from 0 to 1 and
    // leaves a higher level alone.
    if (treasureInfo.Level() <= 0)
        treasureInfo.SetLevel(1);
    ShowState(GearType::Unlock);
}

void GearItem::OnClick() {
    GearDetailDialog::ShowDialog(treasureInfo);
}

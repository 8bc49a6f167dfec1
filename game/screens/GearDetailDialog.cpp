/*
 * Shows one gear piece in a window and lets the player buy it, wear it or take it off. ShowDialog
 * copies the piece into the dialog's context, Show fills the texts and picks the button from that
 * copy, and the click handlers change the player's gear through AttributeManager and bring the
 * copy into line. Changes to what is worn go out as EQUIP_GEAR_EQUIP events, and a purchase sends
 * EQUIP_GEAR_BUY before them; the gear cards listen to both. The coin subscription taken in Show
 * is given back in OnDestroy.
 */
#include "game/screens/GearDetailDialog.h"

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/AppEvent.h"
#include "game/app/MultiValue.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/camp/SelfCampCanvas.h"
#include "game/player/AttributeManager.h"
#include "game/player/CurrencyManager.h"
#include "game/player/UnitType.h"
#include "game/screens/ScreenUi.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/DialogUtil.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {
// The comma operator runs the registration and leaves true, so the type is registered while this
// file's static variables are initialised.
const bool kRegistered = (engine::RegisterComponent<GearDetailDialog>("GearDetailDialog"), true);
using Core::Events::AppEvent;
using Core::Events::AppEventType;

// Sends a copy with the slot written into it, so the piece and the number in the event agree
// whatever the caller's object still holds. A slot of -1 means taken off.
void SendEquip(const GearInfo& gear, int slot) {
    GearInfo sent = gear;
    sent.equippedPos = slot;
    Core::Reg::EventDispatcher().DispatchEvent(
        AppEvent::Create(AppEventType::EQUIP_GEAR_EQUIP, Core::MultiValue<GearInfo, int>{sent, slot}));
}

template <typename F>
void OnClick(const engine::Ref<engine::Button>& button, GearDetailDialog* dialog, F method) {
    // The handler checks its reference on each press and does nothing once the dialog is gone. A
    // button the template leaves unset is skipped.
    if (engine::Button* b = button.get()) {
        engine::Ref<GearDetailDialog> self(dialog);
        b->onClick.Subscribe([self, method] {
            if (self)
                (self.get()->*method)();
        });
    }
}
} // namespace

void GearDetailDialog::Reflect(engine::TypeBuilder<GearDetailDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleTxt", &GearDetailDialog::titleTxt)
        .Field("iconImg", &GearDetailDialog::iconImg)
        .Field("descriptionTxt", &GearDetailDialog::descriptionTxt)
        .Field("buyTxt", &GearDetailDialog::buyTxt)
        .Field("equipTr", &GearDetailDialog::equipTr)
        .Field("removeTr", &GearDetailDialog::removeTr)
        .Field("buyTr", &GearDetailDialog::buyTr)
        .Field("equipButton", &GearDetailDialog::equipButton)
        .Field("removeButton", &GearDetailDialog::removeButton)
        .Field("buyButton", &GearDetailDialog::buyButton)
        .Field("closeButton", &GearDetailDialog::closeButton);
}

// Returns null when a gear dialog is already up, and also when what opens is not a
// GearDetailDialog.
GearDetailDialog* GearDetailDialog::ShowDialog(const GearInfo& treasureInfo) {
    const std::string name = SimpleTypeName<GearDetailDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    GearDetailDialogContext context;
    context.treasureInfo = treasureInfo;
    return dynamic_cast<GearDetailDialog*>(DialogUtil::ShowDialogWithContext(name, context, true));
}

bool GearDetailDialog::ChangesCampLabels(AttributeType type) {
    return type == AttributeType::MpTotalAdd || type == AttributeType::MpAddRate ||
           type == AttributeType::CastleTotalHpAdd || type == AttributeType::CastleHpAddRate;
}

void GearDetailDialog::Awake() {
    Dialog::Awake();
    OnClick(equipButton, this, &GearDetailDialog::OnEquipClick);
    OnClick(removeButton, this, &GearDetailDialog::OnRemoveClick);
    OnClick(buyButton, this, &GearDetailDialog::OnBuyClick);
    if (engine::Button* close = closeButton.get()) {
        engine::Ref<GearDetailDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void GearDetailDialog::OnDestroy() {
    // Show takes the subscription, so a dialog destroyed before it was shown has no token to give
    // back.
    if (subscribed_) {
        CurrencyManager::Instance().EvtMoneyChange.Unsubscribe(coinsToken_);
        subscribed_ = false;
    }
    Dialog::OnDestroy();
}

void GearDetailDialog::Show() {
    if (!subscribed_) {
        coinsToken_ =
            CurrencyManager::Instance().EvtMoneyChange.Subscribe(this, &GearDetailDialog::OnCoinsChange);
        subscribed_ = true;
    }
    // A reference to the context's copy, the same object the click handlers update.
    const GearInfo& gear = dialogContext.treasureInfo;
    ScreenUi::SetText(titleTxt.get(), gear.Name());
    if (engine::Image* icon = iconImg.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetTalentIcon(gear.Id())) {
                icon->SetSprite(sprite->id());
                icon->SetNativeSize();
            }
    ScreenUi::SetText(
        descriptionTxt.get(),
        ScreenUi::Fill(gear.Description(), {Utils::FormatByType(gear.CurValue(), gear.valueType)}));
    ScreenUi::SetPrice(buyTxt.get(), gear.UpgradeCost());
    // At most one of the three buttons shows. Unlocked with position -1 gives equip, unlocked with
    // position 2 gives remove, locked with a cost of 500 gives buy; a locked piece with a cost of
    // 0 or less gets none.
    ScreenUi::Show(equipTr.get(), gear.IsUnlock() && gear.equippedPos < 0);
    ScreenUi::Show(removeTr.get(), gear.IsUnlock() && gear.equippedPos >= 0);
    ScreenUi::Show(buyTr.get(), !gear.IsUnlock() && gear.UpgradeCost() > 0);
    Dialog::Show();
}

// The price does not depend on the coins held, so only its colour is worked out again.
void GearDetailDialog::OnCoinsChange(int /*coins*/) {
    if (engine::Text* buy = buyTxt.get())
        buy->SetColor(ScreenUi::PriceColor(dialogContext.treasureInfo.UpgradeCost()));
}

void GearDetailDialog::Equip() {
    GearInfo& gear = dialogContext.treasureInfo;
    AttributeManager manager = AttributeManager::Instance();
    // The manager picks the slot from the piece; the player does not choose it.
    const int slot = manager.GetGearEquipPos(gear);
    if (GearInfo* worn = manager.GetRemoveGear(slot); worn && worn->Id() != gear.Id()) {
        // Copied before the manager changes anything, because worn points at a record this dialog
        // does not own. The event then carries the piece as it was, with only its slot set to -1.
        const GearInfo off = *worn;
        manager.EquipGear(off.Id(), -1);
        SendEquip(off, -1);
    }
    // The old piece is off and announced before the new one goes on, so listeners do not hear of
    // two pieces in one slot.
    manager.EquipGear(gear.Id(), slot);
    gear.equippedPos = slot;
    SendEquip(gear, slot);
    RefreshCampLabels();
}

void GearDetailDialog::RefreshCampLabels() const {
    if (!ChangesCampLabels(dialogContext.treasureInfo.AttributeType()))
        return;
    if (SelfCampCanvas* camp = SelfCampCanvas::Ins_Self())
        camp->SetWallHpMp();
}

void GearDetailDialog::OnEquipClick() {
    Equip();
    // Equip has already changed the data; only the two buttons are swapped here, without running
    // Show again.
    ScreenUi::Show(equipTr.get(), false);
    ScreenUi::Show(removeTr.get(), true);
    ScreenUi::Report("home", "treasure", "equip");
}

void GearDetailDialog::OnRemoveClick() {
    GearInfo& gear = dialogContext.treasureInfo;
    AttributeManager::Instance().EquipGear(gear.Id(), -1);
    // Keeps the context's copy in step with the manager, so the event and a later equip start from
    // a piece that is not worn.
    gear.equippedPos = -1;
    SendEquip(gear, -1);
    RefreshCampLabels();
    ScreenUi::Show(equipTr.get(), true);
    ScreenUi::Show(removeTr.get(), false);
    ScreenUi::Report("home", "treasure", "remove");
}

void GearDetailDialog::OnBuyClick() {
    GearInfo& gear = dialogContext.treasureInfo;
    CurrencyManager& currency = CurrencyManager::Instance();
    if (currency.Coins() < gear.UpgradeCost()) {
        TipsDialog::ShowDialog("Coins not enough", true, false);
        return;
    }
    // The cost is read before the purchase, since gear is overwritten below with the upgraded
    // record.
    currency.Reduce(UnitType::Coin, gear.UpgradeCost());
    {
        AttributeManager manager = AttributeManager::Instance();
        if (GearInfo* bought = manager.UpgradeGear(gear.Id())) {
            // The upgraded record replaces the whole copy, so the slot held before is put back.
            // The buy event goes out with that slot, and Equip then sets the new one.
            const int worn = gear.equippedPos;
            gear = *bought;
            gear.equippedPos = worn;
        }
    }
    // Must go out before Equip sends its event: a card answers the buy with the plain unlocked
    // look, and the equip event then adds the worn mark. In the other order the card would end
    // without it.
    Core::Reg::EventDispatcher().DispatchEvent(AppEvent::Create(AppEventType::EQUIP_GEAR_BUY, gear));
    Equip();
    ScreenUi::Show(buyTr.get(), false);
    ScreenUi::Show(equipTr.get(), false);
    ScreenUi::Show(removeTr.get(), true);
    ScreenUi::Report("home", "treasure", "buy");
    SoundHelper::LevelUp();
}

/*
 * Lists the talents, tracks the chosen one and spends points on upgrading it. Show creates an item
 * per talent and gives it a callback into Choose, which moves the highlight and fills the bottom
 * panel through RefreshChosen. OnUpgradeClick takes a point, upgrades through AttributeManager and
 * copies the result back into the item. The item's copy of the talent is what the panel and the
 * level check read, so it must be updated before the panel is refreshed.
 */
#include "game/screens/TalentsListDialog.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/player/AttributeManager.h"
#include "game/player/CurrencyManager.h"
#include "game/player/UnitType.h"
#include "game/screens/ScreenUi.h"
#include "game/screens/TalentItem.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/DialogUtil.h"
#include "game/util/Utils.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<TalentsListDialog>("TalentsListDialog"), true);
} // namespace

void TalentsListDialog::Reflect(engine::TypeBuilder<TalentsListDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("pointsTr", &TalentsListDialog::pointsTr)
        .Field("pointsTxt", &TalentsListDialog::pointsTxt)
        .Field("contentTr", &TalentsListDialog::contentTr)
        .Field("bottomTr", &TalentsListDialog::bottomTr)
        .Field("descriptionTxt", &TalentsListDialog::descriptionTxt)
        .Field("talentItemPrefab", &TalentsListDialog::talentItemPrefab)
        .Field("upgradeTr", &TalentsListDialog::upgradeTr)
        .Field("maxTr", &TalentsListDialog::maxTr)
        .Field("upgradeButton", &TalentsListDialog::upgradeButton)
        .Field("closeButton", &TalentsListDialog::closeButton);
}

TalentsListDialog* TalentsListDialog::ShowDialog() {
    const std::string name = SimpleTypeName<TalentsListDialog>();
    if (CheckDialogShowing(name))
        return nullptr;
    auto* dialog = dynamic_cast<TalentsListDialog*>(DialogUtil::ShowDialog(name));
    // The banner is hidden only once a dialog has really come up; an ignored or failed call leaves
    // it alone.
    if (dialog)
        Core::Reg::PlatformAPI().HideBanner();
    return dialog;
}

void TalentsListDialog::Awake() {
    Dialog::Awake();
    engine::Ref<TalentsListDialog> self(this);
    if (engine::Button* close = closeButton.get())
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    if (engine::Button* upgrade = upgradeButton.get())
        upgrade->onClick.Subscribe([self] {
            if (self)
                self->OnUpgradeClick();
        });
}

void TalentsListDialog::Show() {
    // Without a content parent no items are made, but the points and the dialog are still shown.
    if (engine::Transform* content = contentTr.get()) {
        engine::Ref<TalentsListDialog> self(this);
        const AttributeManager manager = AttributeManager::Instance();
        for (const AttributeInfo& talent : manager.AllTalents()) {
            auto* item = engine::InstantiateAs<TalentItem>(talentItemPrefab, content);
            if (!item) {
                engine::Log::Warn("TalentsListDialog: the item template \"" + talentItemPrefab.path() +
                                  "\" gives no talent item");
                // Each talent uses this same template, so going on would only repeat the warning.
                break;
            }
            item->gameObject()->SetName("TalentItem_" + std::to_string(talent.Id()));
            // The item passes itself to the callback, so one lambda serves the whole list.
            item->Init(talent, [self](TalentItem* chosen) {
                if (self)
                    self->Choose(chosen);
            });
        }
    }
    RefreshPoints();
    // Nothing is chosen yet, so the panel with description and upgrade button stays hidden until
    // Choose shows it.
    ScreenUi::Show(bottomTr.get(), false);
    Dialog::Show();
}

void TalentsListDialog::RefreshPoints() {
    ScreenUi::SetText(pointsTxt.get(), std::to_string(CurrencyManager::Instance().Points()));
}

void TalentsListDialog::Choose(TalentItem* item) {
    if (!item)
        return;
    item->ChangeChooseBg(true);
    // Pressing the chosen item again stops here; going on would take the highlight off the item
    // that was just lit.
    if (chooseItem.get() == item)
        return;
    // The first choice has no previous item to put back.
    if (TalentItem* previous = chooseItem.get())
        previous->UnChoose();
    chooseItem = item;
    ScreenUi::Show(bottomTr.get(), true);
    RefreshChosen();
}

void TalentsListDialog::RefreshChosen() {
    TalentItem* item = chooseItem.get();
    if (!item)
        return;
    const AttributeInfo& info = item->attributeInfo;
    // One argument is passed, so "{0}" in the description becomes the current value, formatted by
    // the talent's value type, and a "{1}" would stay as written.
    ScreenUi::SetText(
        descriptionTxt.get(),
        ScreenUi::Fill(info.Description(), {Utils::FormatByType(info.CurValue(), info.valueType)}));
    // The two conditions are exact opposites, so one group shows at a time: the upgrade group at
    // level 19, the max group at 20.
    ScreenUi::Show(upgradeTr.get(), info.Level() < TalentItem::kMaxLevel);
    ScreenUi::Show(maxTr.get(), info.Level() >= TalentItem::kMaxLevel);
}

void TalentsListDialog::OnUpgradeClick() {
    TalentItem* item = chooseItem.get();
    if (!item)
        return;
    // Checked before the points, so a talent at the top level says so even when the player has no
    // points left. Neither refusal costs anything.
    if (item->attributeInfo.Level() >= TalentItem::kMaxLevel) {
        TipsDialog::ShowDialog("Already max level", true, false);
        return;
    }
    CurrencyManager& currency = CurrencyManager::Instance();
    if (currency.Points() <= 0) {
        TipsDialog::ShowDialog("Points not enough", true, false);
        return;
    }
    // An upgrade costs one point whatever the level. The counter is read again right after, so 3
    // points show as 2.
    currency.Reduce(UnitType::Points, 1);
    RefreshPoints();
    AttributeManager manager = AttributeManager::Instance();
    if (AttributeInfo* upgraded = manager.UpgradeTalent(item->attributeInfo.Id()))
        item->UpdateInfo(*upgraded);
    // Runs after the item has its new data, so the description and the choice between upgrade and
    // max match the new level.
    RefreshChosen();
    ScreenUi::Report("home", "talent", "upg");
    SoundHelper::LevelUp();
}

/*
 * Builds the damage list shown after a battle. ShowDialog is the way in: it refuses a second copy
 * and asks for the dialog by its type name. Awake wires the close button, and Show fills the rows
 * before the base class brings the dialog up. FillRows takes the records from BattleStatsMagr,
 * sorts them by value and makes one BattleStatsItem for each.
 */
#include "game/screens/BattleStatsDialog.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/app/TypeName.h"
#include "game/audio/SoundHelper.h"
#include "game/battle/BattleStatsMagr.h"
#include "game/screens/BattleStatsItem.h"
#include "game/ui/DialogUtil.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BattleStatsDialog>("BattleStatsDialog"), true);
} // namespace

void BattleStatsDialog::Reflect(engine::TypeBuilder<BattleStatsDialog>& t) {
    (void)kRegistered;
    t.Base<Dialog>()
        .Field("titleText", &BattleStatsDialog::titleText)
        .Field("tipText", &BattleStatsDialog::tipText)
        .Field("tileItem", &BattleStatsDialog::tileItem)
        .Field("allTilesScrollView", &BattleStatsDialog::allTilesScrollView)
        .Field("closeButton", &BattleStatsDialog::closeButton);
}

BattleStatsDialog* BattleStatsDialog::ShowDialog() {
    const std::string name = SimpleTypeName<BattleStatsDialog>();
    // A caller gets null both here and when the dialog can't be made, so the result needs a check
    // before use.
    if (CheckDialogShowing(name))
        return nullptr;
    auto* dialog = dynamic_cast<BattleStatsDialog*>(DialogUtil::ShowDialog(name));
    // The banner is hidden only once a dialog really came up; a failed attempt leaves it alone.
    if (dialog)
        Core::Reg::PlatformAPI().HideBanner();
    return dialog;
}

void BattleStatsDialog::Awake() {
    Dialog::Awake();
    if (engine::Button* close = closeButton.get()) {
        // The handler holds a Ref and tests it, so a click that arrives after the dialog is gone
        // does nothing.
        engine::Ref<BattleStatsDialog> self(this);
        close->onClick.Subscribe([self] {
            if (self) {
                SoundHelper::Button();
                self->Close();
            }
        });
    }
}

void BattleStatsDialog::Show() {
    if (engine::Text* title = titleText.get())
        title->SetText("Battle Stats");
    FillRows();
    Dialog::Show();
}

void BattleStatsDialog::FillRows() {
    std::vector<BattleStatsMagr::Data> records;
    // The records are copied into a vector because they come keyed by unit id, while the list
    // needs them ordered by value: 40, 90, 40 becomes 90, 40, 40.
    for (const auto& [id, record] : BattleStatsMagr::GetData(true, EStatsType::Atk))
        records.push_back(record);
    engine::ScrollRect* scroll = allTilesScrollView.get();
    // One flag drives both switches in opposite directions, so the notice and the list are not
    // shown together.
    const bool empty = records.empty();
    if (engine::Text* tip = tipText.get())
        tip->gameObject()->SetActive(empty);
    if (scroll)
        scroll->gameObject()->SetActive(!empty);
    if (empty)
        return;

    // Largest first; equal totals keep the unit id order the statistics come in.
    std::stable_sort(
        records.begin(), records.end(),
        [](const BattleStatsMagr::Data& a, const BattleStatsMagr::Data& b) { return a.val > b.val; });
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) {
        engine::Log::Warn("BattleStatsDialog has no scroll content for its rows");
        return;
    }
    for (const BattleStatsMagr::Data& record : records) {
        auto* row = engine::InstantiateAs<BattleStatsItem>(tileItem, content->transform());
        if (!row) {
            // Rows share one template, so the first failure ends the loop with a single warning
            // instead of one for each record.
            engine::Log::Warn("BattleStatsDialog: the row template \"" + tileItem.path() + "\" gives no row");
            return;
        }
        row->SetData(record);
    }
}

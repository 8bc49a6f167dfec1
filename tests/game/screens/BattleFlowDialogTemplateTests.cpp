// The shipped templates of the battle flow dialogs load and bind every widget their classes use; a name
// typo in a template would otherwise leave a button dead or a label blank without a word.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"
#include "game/screens/AutoBattleConfirmDialog.h"
#include "game/screens/BattleStartDialog.h"
#include "game/screens/BattleStatsDialog.h"
#include "game/screens/BattleStatsItem.h"
#include "game/screens/GameEndDialog.h"
#include "game/screens/GamePauseDialog.h"
#include "game/ui/DialogUtil.h"
#include "tests/game/screens/ScreenDialogFixture.h"

namespace screens_test {
namespace {

using Bindings = std::vector<std::pair<const char*, bool>>;

// Loads the dialog templates by name, creates the dialogs and reports unbound widgets by field
// name. Check wraps a function that lists one dialog class's fields, so that differently typed
// dialogs fit in one table and can be run through a plain Dialog pointer. The wrapper casts to the
// concrete class, collects its fields and adds the two that all the listed dialogs share. The loop
// then turns each pair of name and flag into one expectation, and a stats row, which is no dialog,
// is instantiated separately at the end.
template <typename D> std::function<Bindings(Dialog*)> Check(std::function<Bindings(D&)> fields) {
    return [fields](Dialog* dialog) -> Bindings {
        auto* d = dynamic_cast<D*>(dialog);
        // A template whose root carries another class yields a single false entry, so the failure
        // names the class problem and no field is read through a null pointer.
        if (!d)
            return {{"the root's dialog class", false}};
        Bindings b = fields(*d);
        b.emplace_back("background", static_cast<bool>(d->background));
        b.emplace_back("frameImage", static_cast<bool>(d->frameImage));
        return b;
    };
}

using BattleFlowDialogTemplateTest = ScreenDialogTest;

// Each table name serves twice, as the template's file name under the dialog folder and as the
// name given to CreateDialog. A new dialog needs one entry here with its field list.
TEST_F(BattleFlowDialogTemplateTest, EveryShippedTemplateLoadsWithEveryReferenceBound) {
    const std::vector<std::pair<std::string, std::function<Bindings(Dialog*)>>> dialogs = {
        {"GamePauseDialog", Check<GamePauseDialog>([](GamePauseDialog& d) -> Bindings {
             return {{"resumeButton", bool(d.resumeButton)}, {"homeButton", bool(d.homeButton)}};
         })},
        {"BattleStartDialog", Check<BattleStartDialog>([](BattleStartDialog& d) -> Bindings {
             return {{"shield", bool(d.shield)},
                     {"vsText", bool(d.vsText)},
                     {"swordLeft", bool(d.swordLeft)},
                     {"swordRight", bool(d.swordRight)}};
         })},
        {"AutoBattleConfirmDialog",
         Check<AutoBattleConfirmDialog>([](AutoBattleConfirmDialog& d) -> Bindings {
             return {{"iconImg", bool(d.iconImg)},        {"numTxt", bool(d.numTxt)},
                     {"addIconImg", bool(d.addIconImg)},  {"coinMaskImg", bool(d.coinMaskImg)},
                     {"gemMaskImg", bool(d.gemMaskImg)},  {"coinSprite", bool(d.coinSprite)},
                     {"gemSprite", bool(d.gemSprite)},    {"coinButton", bool(d.coinButton)},
                     {"gemButton", bool(d.gemButton)},    {"confirmButton", bool(d.confirmButton)},
                     {"closeButton", bool(d.closeButton)}};
         })},
        {"GameEndDialog", Check<GameEndDialog>([](GameEndDialog& d) -> Bindings {
             return {{"coinText", bool(d.coinText)},         {"coinContainer", bool(d.coinContainer)},
                     {"levelNum", bool(d.levelNum)},         {"winTitle", bool(d.winTitle)},
                     {"failTitle", bool(d.failTitle)},       {"winTran", bool(d.winTran)},
                     {"loseTran", bool(d.loseTran)},         {"contractContainer", bool(d.contractContainer)},
                     {"contractText", bool(d.contractText)}, {"diamondContainer", bool(d.diamondContainer)},
                     {"gemText", bool(d.gemText)},           {"middle", bool(d.middle)},
                     {"homeButton", bool(d.homeButton)}};
         })},
        {"BattleStatsDialog", Check<BattleStatsDialog>([](BattleStatsDialog& d) -> Bindings {
             // The scroll view is tested before its content is asked for, so a missing view fails
             // the expectation instead of crashing the test.
             const bool scroll = d.allTilesScrollView && d.allTilesScrollView->content();
             return {{"titleText", bool(d.titleText)},
                     {"tipText", bool(d.tipText)},
                     {"tileItem", bool(d.tileItem.Get())},
                     {"allTilesScrollView with content", scroll},
                     {"closeButton", bool(d.closeButton)}};
         })},
    };
    for (const auto& [name, check] : dialogs) {
        // A template that does not load ends the test with the loader's message, since nothing
        // after it could be checked. Unbound fields are softer expectations, so one run lists them
        // all, for example "GamePauseDialog.homeButton".
        ASSERT_TRUE(engine::Template::Load(DialogUtil::kDialogFolder + name))
            << engine::Template::LastError();
        Dialog* dialog = DialogUtil::CreateDialog(name);
        ASSERT_NE(dialog, nullptr) << name;
        // Looks for the name inside the object's name instead of comparing them whole, which
        // leaves room for a prefix or suffix on the instance.
        EXPECT_NE(dialog->gameObject()->name().find(name), std::string::npos) << name;
        for (const auto& [field, bound] : check(dialog))
            EXPECT_TRUE(bound) << name << "." << field;
    }

    // The row is created through the template path and cast to its component; a null result covers
    // both a failed load and a root without that component.
    auto* row = engine::InstantiateAs<BattleStatsItem>(std::string("Dialogs/BattleStatsItem"));
    ASSERT_NE(row, nullptr) << engine::Template::LastError();
    EXPECT_TRUE(row->icon && row->nameText && row->val && row->valRate && row->progress);
}

} // namespace
} // namespace screens_test

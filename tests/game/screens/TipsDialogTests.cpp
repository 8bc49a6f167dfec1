// The two-second tip: one copy per text, its two looks, and it goes away by itself without taking taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/app/SceneMag.h"
#include "game/player/GameOptions.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/ScreenHelper.h"
#include "support/DialogWorld.h"

namespace {

// Shows tips through TipsDialog::ShowDialog and watches them on the shared Dialog::dialogs list
// while Run moves time forward. Open() filters that list down to live TipsDialog entries, bottom
// first, so a tip that has closed drops out of its result. The tests cover reuse by text, the two
// labels of which one is visible, and closing on time with the time scale at 0.
class TipsDialogTest : public testutil::DialogWorldTest {
protected:
    static std::vector<TipsDialog*> Open() {
        std::vector<TipsDialog*> out;
        // IsLive comes before the cast because the list can keep entries whose object is already
        // destroyed.
        for (const auto& e : Dialog::dialogs)
            if (auto* t = Dialog::IsLive(e) ? dynamic_cast<TipsDialog*>(e.get()) : nullptr)
                out.push_back(t);
        return out;
    }
};

TEST_F(TipsDialogTest, TheSameTextShowsOnceDifferentTextsTogetherAndAllCloseAfterTwoSeconds) {
    TipsDialog* first = TipsDialog::ShowDialog("Coins not enough");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TipsDialog::ShowDialog("Coins not enough"), first);
    Run(1);
    // Asking again at 1 s hands back the same tip without restarting its two seconds: it is gone
    // at 2.05 s, not at 3 s.
    EXPECT_EQ(TipsDialog::ShowDialog("Coins not enough"), first) << "still up after a second";
    TipsDialog* second = TipsDialog::ShowDialog("Max level");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Open().size(), 2u);

    Run(1.05);
    ASSERT_EQ(Open().size(), 1u) << "the first closes two seconds after it showed";
    EXPECT_EQ(Open()[0], second);
    Run(1.05);
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(Dialog::HasDialogShowing());
    EXPECT_TRUE(silent->plays().empty()) << "a tip plays no open sound";
}

TEST_F(TipsDialogTest, TheFramedAndThePlainLooks) {
    struct Case {
        bool withBg;
        bool isWarning;
        bool red;
    };
    for (const Case c : {Case{true, false, false}, Case{false, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.withBg) + std::to_string(c.isWarning));
        // The text differs per case ("Tip 10", "Tip 00", "Tip 01") because a tip still up with the
        // same text would be returned instead of a new one.
        const std::string text = "Tip " + std::to_string(c.withBg) + std::to_string(c.isWarning);
        TipsDialog* tip = TipsDialog::ShowDialog(text, c.withBg, c.isWarning);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->tipsTxt->text(), text);
        EXPECT_EQ(tip->withoutBgTxt->text(), text);
        EXPECT_EQ(tip->tipsTxt->gameObject()->activeInHierarchy(), c.withBg);
        EXPECT_EQ(tip->withoutBgTxt->gameObject()->activeInHierarchy(), !c.withBg);
        const engine::Color plain = tip->withoutBgTxt->color();
        EXPECT_EQ(plain.r > 0.9f && plain.g < 0.5f, c.red);
        // Checked for the framed case too, where this label is hidden but keeps its white.
        EXPECT_EQ(plain == engine::Color::white(), !c.red);
    }
}

TEST_F(TipsDialogTest, ATipTakesNoTapsAndGoesAlsoWhileTheGameIsPaused) {
    TipsDialog* tip = TipsDialog::ShowDialog("Mp not enough");
    ASSERT_NE(tip, nullptr);
    engine::Time::SetTimeScale(0);
    // The pointer check comes at 0.7 s, while the tip is still up; 0.6 + 0.1 + 1.4 then makes 2.1
    // s, past its two seconds.
    Run(0.6);
    engine::Input::FeedMousePosition(
        engine::RectTransformUtility::ScreenCenter(engine::RectTransform::Of(tip->frameImage->gameObject())));
    Run(0.1);
    EXPECT_FALSE(engine::EventSystem::current()->IsPointerOverGameObject(-1));
    Run(1.4);
    EXPECT_TRUE(Open().empty());
}

} // namespace

// The dialog stack, its queries and the back action, the show and close steps and the appearance, driven
// through small dialog templates in a throw-away content folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/render/Camera.h"
#include "engine/template/ContentDir.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/app/Reg.h"
#include "game/app/SceneMag.h"
#include "game/battle/GameCamera.h"
#include "game/platform/AndroidAPI.h"
#include "game/player/GameOptions.h"
#include "game/ui/Dialog.h"
#include "game/ui/DialogUtil.h"
#include "game/ui/ScreenHelper.h"
#include "support/LogCapture.h"

using engine::Vector3;

namespace {

// A guide-like dialog that keeps itself open on the back action.
class StubbornDialog : public Dialog {
public:
    static void Reflect(engine::TypeBuilder<StubbornDialog>& t) { t.Base<Dialog>(); }
    // Returning true claims the back event: Dialog::TryCloseDialog then leaves this dialog on the
    // stack and still reports the action as used.
    bool HandleBackEvent() override { return true; }
};

// A dialog whose close animation finishes only when the test says so.
class SlowCloseDialog : public Dialog {
public:
    static void Reflect(engine::TypeBuilder<SlowCloseDialog>& t) { t.Base<Dialog>(); }
    using Dialog::PlayCloseAnim;
    // Plays nothing and ignores ease and duration. The completion is only stored, so the object
    // stays up until a test calls pending, although the dialog has already left the stack.
    void PlayCloseAnim(std::function<void()> onComplete, engine::Ease, float) override {
        pending = std::move(onComplete);
    }
    // Empty until an animated close has begun. Calling an empty std::function throws, so check it
    // first.
    std::function<void()> pending;
};

class LevelContext : public DialogContext {
public:
    int level = 0;
};
// A sibling of LevelContext, not derived from it, so a LevelDialog cannot take it.
class OtherContext : public DialogContext {};

// Records the context it was shown with, as a concrete dialog reads it in its Show().
class LevelDialog : public DialogT<LevelContext> {
public:
    // Names Dialog, not DialogT<LevelContext>, as the reflected base; the template's background
    // and frameImage fields are found there.
    static void Reflect(engine::TypeBuilder<LevelDialog>& t) { t.Base<Dialog>(); }
    using Dialog::Show;
    // Reads the context before the base class shows the dialog, so the context has to be assigned
    // before Show() is called.
    void Show() override {
        shownLevel = dialogContext.level;
        Dialog::Show();
    }
    // -1 means Show() has not run; a default context would give 0.
    int shownLevel = -1;
};

// A dialog template in the usual shape: canvas and scaler on the root, an inactive dim background and a
// frame with its own canvas group.
std::string DialogTemplate(const std::string& name, const std::string& type = "Dialog") {
    // The type argument is looked up by its registered name, so a type other than Dialog needs
    // RegisterComponent first. The two fields refer to the children by name. Bg starts inactive
    // and fully opaque, which lets a test see Show activate it and lower its alpha to 0.4.
    return R"({"name": ")" + name + R"(",
      "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}, {"type": "GraphicRaycaster"},
        {"type": ")" +
           type + R"(", "fields": {"background": "Bg", "frameImage": "Frame"}}
      ],
      "children": [
        {"name": "Bg", "active": false, "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]},
        {"name": "Frame", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}},
          {"type": "CanvasGroup"}, {"type": "Image"}]}
      ]})";
}

// Gives each test its own data folder, content folder and world. The dialog stack, the close
// listeners, the pad answer, the interface camera and the time scale are static and outlive a
// world, so ResetFramework clears them both before and after a test. Tests open dialogs by
// template name and move time with Step or Run.
class DialogTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        engine::RegisterComponent<StubbornDialog>("StubbornDialog");
        engine::RegisterComponent<SlowCloseDialog>("SlowCloseDialog");
        engine::RegisterComponent<LevelDialog>("LevelDialog");
        // Follows TempDataDir::SetUp so that the options singleton does not carry values over from
        // an earlier test; TearDown reloads it again once the folder is gone.
        GameOptions::Instance().Reload();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        ResetFramework();
        // A 9:16 phone shape. The pad answer was just cleared and is worked out at the first
        // request, so a test may still change the resolution before it creates a dialog.
        engine::Screen::SetResolution(1080, 1920);
        content = std::make_unique<testing_content::ContentDir>();
        for (const char* name : {"ShopDialog", "HeroDialog", "HeroDetailDialog", "PauseDialog"})
            content->Write(std::string("Dialogs/") + name, DialogTemplate(name));
        content->Write("Dialogs/GuideDialog", DialogTemplate("GuideDialog", "StubbornDialog"));
        content->Write("Dialogs/SlowDialog", DialogTemplate("SlowDialog", "SlowCloseDialog"));
        content->Write("Dialogs/LevelDialog", DialogTemplate("LevelDialog", "LevelDialog"));
        // Has a Canvas but no Dialog component: it loads as a template yet cannot become a dialog.
        content->Write("Dialogs/NotADialog", R"({"name": "NotADialog", "components": [{"type": "Canvas"}]})");
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        content.reset();
        ResetFramework();
        Tessel::Scene::SceneInfo::ResetForNewRun();
        // Drops the hideBanner handler, which captures this fixture. Initialize has to come after
        // it, or the bridge would bind to the old registrations again.
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize(); // leave the app bridge unbound for other suites
        engine::Screen::Reset();
        TempDataDir::TearDown();
        GameOptions::Instance().Reload();
    }
    static void ResetFramework() {
        Dialog::ClearAllDialogs();
        Dialog::dialogCloseCallBack.Clear();
        // Forgets the cached answer, so the next IsPad() measures the screen again.
        ScreenHelper::isPad.reset();
        GameCamera::uiCam = nullptr;
        engine::Time::SetTimeScale(1);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(engine::World::kFixedStep);
    }
    // The added 0.5 rounds to the nearest frame. At 60 steps a second 1.9 s is 114 frames, and a
    // quotient of 113.999 would otherwise be cut to 113.
    void Run(double seconds) { Step(static_cast<int>(seconds / engine::World::kFixedStep + 0.5)); }

    Dialog* Open(const std::string& name) {
        Dialog* d = DialogUtil::ShowDialog(name);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. After a failure the caller still gets the null.
        EXPECT_NE(d, nullptr) << name;
        return d;
    }
    // The open dialogs' object names, bottom first.
    static std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (const auto& e : Dialog::dialogs)
            names.push_back(e ? e->gameObject()->name() : "<destroyed>");
        return names;
    }
    // The Ref turns false once the object is destroyed, whereas a Dialog* would dangle. Take it
    // while the dialog still exists, because the call reads through the pointer.
    static engine::Ref<engine::GameObject> ObjectOf(Dialog* d) { return d->gameObject(); }

    // Counts the host's hideBanner calls.
    int InstallBannerHost() {
        // Registered before Initialize, which binds the bridge to the calls the host has at that
        // moment.
        engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY),
                                   AndroidAPI::Method::HIDE_BANNER, [this](const engine::HostArgs&) {
                                       ++bannerHides;
                                       return engine::HostValue{};
                                   });
        Core::Reg::PlatformAPI().Initialize();
        return bannerHides;
    }

    std::unique_ptr<testing_content::ContentDir> content;
    std::unique_ptr<engine::World> world;
    int bannerHides = 0;
};

} // namespace

TEST_F(DialogTest, NameQueriesSearchLiveDialogsFromTheTopBySubstring) {
    EXPECT_FALSE(Dialog::CheckDialogShowing("Dialog"));
    EXPECT_EQ(Dialog::GetShowingDialog("Dialog"), nullptr);
    EXPECT_FALSE(Dialog::HasDialogShowing());

    Dialog* shop = Open("ShopDialog");
    Dialog* hero = Open("HeroDialog");
    // Instantiating a template adds "(Clone)" to the object name. The queries look for a
    // substring, so plain template names still match.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ShopDialog(Clone)", "HeroDialog(Clone)"}));
    EXPECT_TRUE(Dialog::HasDialogShowing());

    struct Case {
        const char* name;
        bool showing;
        Dialog* found;
    };
    // "Dialog" and the empty name match both, so the top one, hero, is found. "Shop" is found
    // below hero, and "dialog" fails because case counts.
    for (const Case& c :
         {Case{"Dialog", true, hero}, Case{"Shop", true, shop}, Case{"HeroDialog", true, hero},
          Case{"", true, hero}, Case{"dialog", false, nullptr}, Case{"Pause", false, nullptr}}) {
        EXPECT_EQ(Dialog::CheckDialogShowing(c.name), c.showing) << c.name;
        EXPECT_EQ(Dialog::GetShowingDialog(c.name), c.found) << c.name;
    }
}

TEST_F(DialogTest, DestroyedEntriesAreSkippedByTheQueries) {
    Dialog* shop = Open("ShopDialog");
    Dialog* hero = Open("HeroDialog");
    // Destroying the object directly goes round Close(), which is what would have taken the entry
    // off the stack.
    world->DestroyImmediate(hero->gameObject()); // as when its scene goes

    EXPECT_EQ(Dialog::dialogs.size(), 2u); // the entry stays until something removes it
    EXPECT_FALSE(Dialog::CheckDialogShowing("Hero"));
    EXPECT_EQ(Dialog::GetShowingDialog("Dialog"), shop);

    world->DestroyImmediate(shop->gameObject());
    // Two entries remain in the list but neither is live, so the answer can't come from the list's
    // size.
    EXPECT_FALSE(Dialog::HasDialogShowing());
    EXPECT_FALSE(Dialog::CheckDialogShowing("Dialog"));
}

TEST_F(DialogTest, ClosingADialogBelowTheTopTakesTheOnesAboveOffTheStackButLeavesThemUp) {
    Dialog* shop = Open("ShopDialog");
    Dialog* hero = Open("HeroDialog");
    Dialog* pause = Open("PauseDialog");
    auto shopObj = ObjectOf(shop);

    int completed = 0;
    // The completion has run by the time Close returns, while the object itself is destroyed by
    // the next Step.
    shop->Close([&] { ++completed; }, true);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Dialog::dialogs.empty());
    EXPECT_FALSE(Dialog::CheckDialogShowing("Dialog"));

    Step();
    EXPECT_FALSE(shopObj);
    ASSERT_TRUE(ObjectOf(hero)); // still on screen, just no longer on the stack
    ASSERT_TRUE(ObjectOf(pause));

    // Closing one of those later leaves the stack as it is and still destroys it.
    Dialog* shop2 = Open("ShopDialog");
    auto heroObj = ObjectOf(hero);
    hero->Close();
    Step();
    EXPECT_FALSE(heroObj);
    EXPECT_EQ(Dialog::GetShowingDialog("Dialog"), shop2);
}

TEST_F(DialogTest, CloseDialogClosesEveryMatchTopFirst) {
    Dialog* shop = Open("ShopDialog");
    Dialog* hero = Open("HeroDialog");
    Dialog* detail = Open("HeroDetailDialog");
    auto heroObj = ObjectOf(hero), detailObj = ObjectOf(detail);

    // "Hero" matches both HeroDialog and HeroDetailDialog. The order matters: closing HeroDialog
    // first would take the detail dialog off the stack and leave it on screen.
    Dialog::CloseDialog("Hero");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ShopDialog(Clone)"}));
    Step();
    EXPECT_FALSE(heroObj);
    EXPECT_FALSE(detailObj);
    EXPECT_TRUE(ObjectOf(shop));
}

TEST_F(DialogTest, ADialogClosesOnce) {
    Dialog* shop = Open("ShopDialog");
    int completed = 0;
    shop->Close([&] { ++completed; }, false);
    // No Step lies between the calls, so the object still exists and the pointer is valid. The
    // completions of the later calls are dropped, not queued.
    shop->Close([&] { ++completed; }, false);
    shop->Close();
    EXPECT_EQ(completed, 1);
}

TEST_F(DialogTest, CloseCallBackRunsOnceWhenTheLastDialogHasClosed) {
    int calls = 0;
    Dialog::AppendCloseCallBack([&] { ++calls; });
    EXPECT_EQ(calls, 1); // none open: at once

    Dialog* shop = Open("ShopDialog");
    Dialog* hero = Open("HeroDialog");
    Dialog::AppendCloseCallBack([&] { ++calls; });
    // ShopDialog is still open below, so the listener keeps waiting until that one closes as well.
    hero->Close();
    EXPECT_EQ(calls, 1);
    shop->Close();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Dialog::dialogCloseCallBack.Empty());

    Open("PauseDialog")->Close();
    EXPECT_EQ(calls, 2); // listeners are forgotten once they ran
}

TEST_F(DialogTest, CloseCallBackDoesNotWaitForADialogThatIsGone) {
    Dialog* shop = Open("ShopDialog");
    // Leaves a dead entry on the stack. The listener runs at once all the same, because what
    // counts is live dialogs.
    world->DestroyImmediate(shop->gameObject());
    int calls = 0;
    Dialog::AppendCloseCallBack([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogTest, AListenerThatOpensADialogAndListensAgainWaitsForThatOne) {
    Dialog* shop = Open("ShopDialog");
    int second = 0;
    // Runs while the shop's close is notifying listeners. The listener added inside must neither
    // run in that same round nor be cleared with it, since HeroDialog is open by then.
    Dialog::AppendCloseCallBack([&] {
        Open("HeroDialog");
        Dialog::AppendCloseCallBack([&] { ++second; });
    });
    shop->Close();
    EXPECT_EQ(second, 0);
    ASSERT_NE(Dialog::GetShowingDialog("Hero"), nullptr);
    Dialog::GetShowingDialog("Hero")->Close();
    EXPECT_EQ(second, 1);
}

TEST_F(DialogTest, ShowCompletionRunsAtOnceOrAfterTheDelayIndependentOfTheAppearance) {
    Dialog* now = DialogUtil::CreateDialog("ShopDialog");
    ASSERT_NE(now, nullptr);
    float scaleAtCompletion = -1;
    // Without a delay the callback runs inside Show(), when the frame is still at its starting
    // scale of 0.
    now->Show([&] { scaleAtCompletion = now->frameImage->localScale().x; });
    EXPECT_FLOAT_EQ(scaleAtCompletion, 0); // before the appearance has played

    Dialog* later = DialogUtil::CreateDialog("HeroDialog");
    int calls = 0;
    later->Show([&] { ++calls; }, 2);
    // 1.9 s stops just short of the 2 s delay; the further 0.2 s below brings the total to 2.1 s.
    Run(1.9);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(later->frameImage->localScale().x, 1); // appeared long ago
    Run(0.2);
    EXPECT_EQ(calls, 1);

    // The delayed completion belongs to the dialog: closing it first cancels it.
    Dialog* cancelled = DialogUtil::CreateDialog("PauseDialog");
    cancelled->Show([&] { ++calls; }, 2);
    cancelled->Close();
    // Long enough for the 2 s delay to have passed had the close not cancelled it.
    Run(2.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogTest, AppearancePlaysOnRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    Dialog* shop = Open("ShopDialog");
    engine::Transform* frame = shop->frameImage.get();
    auto* group = frame->gameObject()->GetComponent<engine::CanvasGroup>();
    // Only x and y grow from 0; z stays at 1.
    EXPECT_EQ(frame->localScale(), Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(group->alpha(), 0);

    // Keeps the peak over all 15 frames, because a single sample could miss the short overshoot.
    float largest = 0;
    for (int i = 0; i < 15; ++i) { // a quarter of a second
        Step();
        largest = std::max(largest, frame->localScale().x);
    }
    EXPECT_FLOAT_EQ(group->alpha(), 1); // the fade is the quicker part
    EXPECT_GT(largest, 1.0f);           // out-back overshoots before it settles
    Run(0.3);
    EXPECT_FLOAT_EQ(frame->localScale().x, 1);
    EXPECT_FLOAT_EQ(frame->localScale().y, 1);
    // Showing a dialog leaves the time scale as the game set it.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(DialogTest, FadeAppearanceAddsAGroupToAFrameWithoutOne) {
    content->Write("Dialogs/PlainDialog", R"({"name": "PlainDialog",
      "components": [{"type": "Canvas"}, {"type": "Dialog", "fields": {"frameImage": "Frame"}}],
      "children": [{"name": "Frame", "components": [{"type": "RectTransform"}]}]})");
    Dialog* plain = DialogUtil::CreateDialog("PlainDialog");
    ASSERT_NE(plain, nullptr);
    // Called without Show(), so the group and its starting alpha of 0 come from this call alone.
    // The template above gives the frame nothing but a RectTransform.
    plain->FadeAppearance();
    auto* group = plain->frameImage->gameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    Run(0.6);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(DialogTest, ShowPutsTheCanvasOnTheInterfaceCameraAndDimsTheBackground) {
    engine::GameObject* camGo = world->CreateGameObject("UICamera");
    auto* uiCam = camGo->AddComponent<engine::Camera>();
    GameCamera::uiCam = uiCam;

    Dialog* shop = Open("ShopDialog");
    auto* canvas = shop->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera(), uiCam);
    EXPECT_EQ(canvas->sortingLayerName(), "UI");
    ASSERT_TRUE(shop->background);
    EXPECT_TRUE(shop->background->gameObject()->activeSelf());
    // The template's image has alpha 1, so the 0.4 is set while showing.
    EXPECT_FLOAT_EQ(shop->background->color().a, 0.4f);

    GameCamera::uiCam = nullptr; // no interface camera: the canvas stays an overlay
    EXPECT_EQ(Open("HeroDialog")->GetComponent<engine::Canvas>()->worldCamera(), nullptr);
}

TEST_F(DialogTest, EachShownDialogPreloadsOneMoreOfTheNextScenes) {
    using namespace Tessel::Scene;
    auto* scenes = SceneMag::Instance();
    // Sets the current scene directly, without loading it, to fix where the preload order starts.
    scenes->current = SceneInfo::GetOrCreate(Scenes::c_Camp);
    auto pending = [&] {
        std::vector<std::string> names;
        for (const auto& [info, request] : scenes->preLoadingScene)
            names.push_back(info->name);
        return names;
    };
    Open("ShopDialog");
    // With c_Camp current, the first show requests c_Camp itself, and the second adds
    // a_EnemyAttack behind it.
    EXPECT_EQ(pending(), (std::vector<std::string>{Scenes::c_Camp}));
    Open("HeroDialog");
    EXPECT_EQ(pending(), (std::vector<std::string>{Scenes::c_Camp, Scenes::a_EnemyAttack}));
}

TEST_F(DialogTest, BackActionClosesTheTopDialogUnlessItHoldsTheBackEvent) {
    // With nothing open the result is false, which tells the caller that the back action was not
    // used.
    EXPECT_FALSE(Dialog::TryCloseDialog());

    Dialog* shop = Open("ShopDialog");
    Dialog* guide = Open("GuideDialog");
    // The guide on top holds the event, and ShopDialog below it is not closed in its place.
    EXPECT_TRUE(Dialog::TryCloseDialog());
    EXPECT_EQ(Dialog::GetShowingDialog("Dialog"), guide); // kept open, back action still used

    world->DestroyImmediate(guide->gameObject());
    auto shopObj = ObjectOf(shop);
    EXPECT_TRUE(Dialog::TryCloseDialog()); // the destroyed guide is skipped
    EXPECT_TRUE(Dialog::dialogs.empty());
    Step();
    EXPECT_FALSE(shopObj);
    EXPECT_FALSE(Dialog::TryCloseDialog());
}

TEST_F(DialogTest, CloseAllDialogsClosesFromTheTopAndStopsAtADestroyedEntry) {
    Dialog* shop = Open("ShopDialog");
    Dialog* hero = Open("HeroDialog");
    auto shopObj = ObjectOf(shop), heroObj = ObjectOf(hero);
    int calls = 0;
    Dialog::AppendCloseCallBack([&] { ++calls; });
    Dialog::CloseAllDialogs(true);
    EXPECT_TRUE(Dialog::dialogs.empty());
    // One call for the whole batch, not one for each dialog closed.
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_FALSE(shopObj);
    EXPECT_FALSE(heroObj);

    // A destroyed entry on top stops it: the dialogs below leave the stack but stay up.
    Dialog* below = Open("ShopDialog");
    world->DestroyImmediate(Open("HeroDialog")->gameObject());
    auto belowObj = ObjectOf(below);
    Dialog::CloseAllDialogs(false);
    EXPECT_TRUE(Dialog::dialogs.empty());
    Step();
    EXPECT_TRUE(belowObj);

    // One met further down is dropped by the close of the dialog above it, and the closing goes on.
    Dialog* bottom = Open("ShopDialog");
    world->DestroyImmediate(Open("HeroDialog")->gameObject());
    auto bottomObj = ObjectOf(bottom), topObj = ObjectOf(Open("PauseDialog"));
    Dialog::CloseAllDialogs(false);
    EXPECT_TRUE(Dialog::dialogs.empty());
    Step();
    EXPECT_FALSE(topObj);
    EXPECT_FALSE(bottomObj);
}

TEST_F(DialogTest, CloseAllDialogsMovesOnWhileCloseAnimationsPlay) {
    auto* first = dynamic_cast<SlowCloseDialog*>(Open("SlowDialog"));
    auto* second = dynamic_cast<SlowCloseDialog*>(Open("SlowDialog"));
    ASSERT_TRUE(first && second);
    auto firstObj = ObjectOf(first);
    Dialog::CloseAllDialogs(true);
    // Both dialogs leave the stack when their close starts, not when the animation ends. Neither
    // completion has run yet, so a loop waiting for them would not finish.
    EXPECT_TRUE(Dialog::dialogs.empty());

    ASSERT_TRUE(first->pending);
    // Only the first completion is run; the second dialog stays up until the world is destroyed in
    // TearDown.
    first->pending(); // its animation ends: it goes
    Step();
    EXPECT_FALSE(firstObj);
}

TEST_F(DialogTest, MissingOrNonDialogTemplatesGiveNoDialog) {
    InstallBannerHost();
    const size_t objectsBefore = world->objects().size();
    // Covers an empty name, a missing file, a template without a Dialog and a path that leaves the
    // folder. The last one leads back to a real template and is still refused.
    for (const char* name : {"", "NoSuchDialog", "NotADialog", "../Dialogs/ShopDialog"}) {
        EXPECT_EQ(DialogUtil::CreateDialog(name), nullptr) << name;
        EXPECT_EQ(DialogUtil::ShowDialog(name), nullptr) << name;
        EXPECT_EQ(DialogUtil::ShowDialogWithContext(name, LevelContext{}, true), nullptr) << name;
    }
    // Lets objects marked for destruction go before the count is compared.
    Step();
    EXPECT_EQ(world->objects().size(), objectsBefore);
    EXPECT_TRUE(Dialog::dialogs.empty());
    // The calls above asked for the banner to be hidden, but without a dialog that request is not
    // carried out.
    EXPECT_EQ(bannerHides, 0);
}

TEST_F(DialogTest, ShowWithContextHandsTheContextOverAndHidesTheBanner) {
    InstallBannerHost();
    LevelContext context;
    context.level = 7;
    auto* dialog = DialogUtil::ShowDialogWithContext("LevelDialog", context, true);
    ASSERT_NE(dialog, nullptr);
    // shownLevel is copied inside Show(), so 7 proves that the context was in place before the
    // dialog was shown.
    EXPECT_EQ(dynamic_cast<LevelDialog*>(dialog)->shownLevel, 7);
    EXPECT_EQ(dialog->dialogContext.From(), "");
    EXPECT_TRUE(Dialog::CheckDialogShowing("LevelDialog"));
    EXPECT_EQ(bannerHides, 1);

    DialogUtil::ShowDialogWithContext("LevelDialog", context, false);
    EXPECT_EQ(bannerHides, 1);
}

TEST_F(DialogTest, ADialogOfAnotherContextIsNeitherShownNorPushed) {
    InstallBannerHost();
    LogCapture log;
    EXPECT_EQ(DialogUtil::ShowDialogWithContext("LevelDialog", OtherContext{}, true), nullptr);
    EXPECT_TRUE(Dialog::dialogs.empty());
    EXPECT_EQ(bannerHides, 0);
    EXPECT_TRUE(log.Contains("LevelDialog"));

    // The copy was made, never shown, and goes again rather than stay on screen unclosable.
    LevelDialog* copy = nullptr;
    // ShowDialogWithContext returned null, so the rejected copy has to be looked up among the
    // world's objects. It can still be found because destruction waits for the next Step.
    for (const auto& o : world->objects())
        if (auto* d = o->GetComponent<LevelDialog>())
            copy = d;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shownLevel, -1);
    // Show() would have activated the background, so this too confirms that the copy was not
    // shown.
    EXPECT_FALSE(copy->background->gameObject()->activeSelf());
    EXPECT_TRUE(copy->gameObject()->IsDestroying());
    engine::Ref<engine::GameObject> copyObj = copy->gameObject();
    Step();
    EXPECT_FALSE(copyObj);
}

TEST_F(DialogTest, PreLoadLeavesTheTemplateReadyForALaterCreate) {
    // Preloading only prepares the template and puts no dialog on the stack; the missing name
    // below is passed over without disturbing the first.
    DialogUtil::PreLoad("ShopDialog");
    DialogUtil::PreLoad("NoSuchDialog");
    Step(2);
    // Both files go bad: only the preloaded one is already compiled.
    content->Write("Dialogs/ShopDialog", "{");
    content->Write("Dialogs/HeroDialog", "{");
    EXPECT_NE(DialogUtil::CreateDialog("ShopDialog"), nullptr);
    // Its file is read only now and no longer parses, so the result is null.
    EXPECT_EQ(DialogUtil::CreateDialog("HeroDialog"), nullptr);
}

TEST(ScreenHelper, PadIsDecidedByTheScreenShapeOnceAndSetsTheMatch) {
    struct Case {
        int width, height;
        bool pad;
    };
    // Height over width is 1.78 and 1.67 for the two phones, 1.6 and 1.33 for the two pads, so the
    // limit lies between 1.6 and 1.67.
    for (const Case& c :
         {Case{1080, 1920, false}, Case{1080, 1800, false}, Case{1200, 1920, true}, Case{1536, 2048, true}}) {
        // A new world per case, so the scalers of the previous case are not among the root scalers
        // set at the end.
        engine::World world;
        engine::Screen::SetResolution(c.width, c.height);
        ScreenHelper::isPad.reset();
        EXPECT_EQ(ScreenHelper::IsPad(), c.pad) << c.width << "x" << c.height;

        engine::Screen::SetResolution(c.height, c.width); // turned round: the first answer is kept
        EXPECT_EQ(ScreenHelper::IsPad(), c.pad);

        // A child finds its canvas's scaler; an object outside any canvas sets every root scaler.
        auto* canvasA = world.CreateGameObject("CanvasA")->AddComponent<engine::CanvasScaler>();
        auto* canvasB = world.CreateGameObject("CanvasB")->AddComponent<engine::CanvasScaler>();
        // 0.5 is neither of the two values HighlyAdapted sets, so an untouched scaler can be told
        // from a changed one.
        canvasA->SetMatchWidthOrHeight(0.5f);
        canvasB->SetMatchWidthOrHeight(0.5f);
        engine::GameObject* child = world.CreateGameObject("Child");
        child->transform()->SetParent(canvasA->transform(), false);
        ScreenHelper::HighlyAdapted(child->transform());
        EXPECT_FLOAT_EQ(canvasA->matchWidthOrHeight(), c.pad ? 1 : 0);
        EXPECT_FLOAT_EQ(canvasB->matchWidthOrHeight(), 0.5f);

        ScreenHelper::HighlyAdapted(world.CreateGameObject("Loose")->transform());
        EXPECT_FLOAT_EQ(canvasB->matchWidthOrHeight(), c.pad ? 1 : 0);
    }
    // This test has no fixture to tidy up after it, so it clears the cached answer and the
    // resolution itself.
    ScreenHelper::isPad.reset();
    engine::Screen::Reset();
}

TEST_F(DialogTest, ANewDialogFitsItsScalerToTheScreen) {
    // 2048 / 1536 is 1.33, a pad shape, hence a match of 1. CreateDialog alone sets it; the dialog
    // need not be shown.
    engine::Screen::SetResolution(1536, 2048);
    Dialog* shop = DialogUtil::CreateDialog("ShopDialog");
    ASSERT_NE(shop, nullptr);
    EXPECT_FLOAT_EQ(shop->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(), 1);
}

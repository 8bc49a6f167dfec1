// The small feedback behaviours, driven through a world with a fixed step: the coin burst, the button press,
// the trailing slider, the two looping motions, the hurt flash and the self-destruct.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponents.h"
#include "game/player/GameOptions.h"
#include "game/ui/AutoDestroy.h"
#include "game/ui/ButtonDownEffect.h"
#include "game/ui/ClickableListItem.h"
#include "game/ui/CoinCollectionAnim.h"
#include "game/ui/HurtFlashEffect.h"
#include "game/ui/OneDirectionScrollRect.h"
#include "game/ui/ScrollViewNevigation.h"
#include "game/ui/ShakeUp.h"
#include "game/ui/SliderEasing.h"
#include "game/ui/SwipeLight.h"

namespace {

using namespace engine;

// Shared setup for the tests in this file. It owns the world and keeps a borrowed pointer to the
// silent audio backend, so a test can step time by hand and then ask which clips were played.
class FeedbackTest : public testutil::TempDataDir {
protected:
    // The base class goes first so that the temporary data directory is in place before
    // GameOptions reloads. The resolution, input state and random seed are process-wide, so they
    // are set here to give every test the same starting point.
    void SetUp() override {
        TempDataDir::SetUp();
        GameOptions::Instance().Reload();
        Screen::SetResolution(1080, 1920);
        Input::Reset();
        Random::InitState(7);
        auto backend = std::make_unique<SilentAudioBackend>();
        // Install takes over the unique_ptr, so the raw pointer has to be taken before the move.
        // It stays usable until TearDown installs a null backend.
        silent = backend.get();
        AudioBackend::Install(std::move(backend));
        world = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, while the audio backend is still installed, so components that are
        // torn down with it still find the services they ran with.
        world.reset();
        AudioBackend::Install(nullptr);
        Input::Reset();
        Screen::Reset();
        TempDataDir::TearDown();
        // GameOptions is a singleton that outlives the fixture. Reloading it after the temporary
        // directory is gone keeps one test's options from leaking into the next.
        GameOptions::Instance().Reload();
    }

    // Advances the world by whole fixed steps. Adding 0.5 before the cast rounds to the nearest
    // step count, so a quotient such as 2.9999 gives 3 steps and not 2. Times given to Run are
    // therefore exact only to within half a step.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / World::kFixedStep + 0.5); ++i)
            world->Step(World::kFixedStep);
    }
    // Counts the recorded plays whose clip name matches exactly. The record runs on until
    // ClearPlays is called, so a test that loops over cases has to clear it between them.
    int Plays(const std::string& clip) const {
        const auto& plays = silent->plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
    }
    // Lists the live components of one type. An object already marked for destruction can still be
    // found by the world, so it is filtered out here; otherwise a coin that has just landed would
    // still be counted.
    template <typename T> std::vector<T*> All() const {
        std::vector<T*> out;
        for (T* c : world->FindObjectsOfType<T>())
            if (!c->gameObject()->IsDestroying())
                out.push_back(c);
        return out;
    }

    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<World> world;
};

// --- Coin burst ---

TEST_F(FeedbackTest, CoinBurstFliesAtMostFifteenInThreeGroupsAndCleansUp) {
    // The burst is asked for 40 coins, well above the cap, and is followed in two phases: first
    // every coin is recorded as it appears, then the ones still in the air are tracked down to
    // their landing.
    GameObject* holder = world->CreateGameObject("Coins");
    int begins = 0, anys = 0, completes = 0;
    auto callbacks = std::make_shared<CoinCallBack>();
    callbacks->onBegin = [&] { ++begins; };
    callbacks->onAny = [&](int v) {
        EXPECT_EQ(v, 0);
        ++anys;
    };
    callbacks->onComplete = [&] {
        ++completes;
        // onComplete runs before the last coin's own onAny, so 14 of the 15 calls have been
        // counted at this point. The fifteenth follows, which is why the final check on anys
        // expects 15.
        EXPECT_EQ(anys, 14) << "the burst completes with its last coin";
    };
    const Vector3 to(3, 8, 0);
    CoinCollectionAnim::Show(true, holder->transform(), 40, Vector3::zero(), to, callbacks);
    Run(0.05);
    EXPECT_EQ(All<CoinCollectionAnim>().size(), 1u) << "coins are spawned one by one";
    // Every coin the burst makes, by object id (a landed coin's memory may hold the next one), with its
    // position index.
    std::map<std::pair<uint32_t, uint32_t>, int> seen;
    // Coins are sampled before each step, so the one already present after the first 0.05 s is
    // recorded too. The window has to last until the final coin has spawned, or the count of 15
    // would come up short.
    for (int frame = 0; frame < 90; ++frame) {
        for (auto* c : All<CoinCollectionAnim>()) {
            // emplace ignores a key that is already there, so a coin seen on many frames is
            // entered once. The generation is part of the key because an index alone could be
            // shared by two coins that lived one after the other.
            seen.emplace(std::make_pair(c->id().index, c->id().generation), c->positionIndex);
            EXPECT_EQ(c->transform()->parent(), holder->transform());
            ASSERT_TRUE(c->_coinSprite);
            EXPECT_EQ(c->_coinSprite->sortingLayerName(), "UI");
        }
        world->Step(World::kFixedStep);
    }
    ASSERT_EQ(seen.size(), 15u) << "a burst flies at most 15 coins";
    std::vector<int> indices;
    for (auto [id, k] : seen)
        indices.push_back(k);
    // The map is ordered by object id and not by group, so the indices are sorted before they are
    // compared. Five coins each for 0, 1 and 2 make up the 15, whatever order they were spawned
    // in.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(begins, 1) << "the first coin (spawned at 0, lands at 1.3 s) has arrived";

    // Follow the coins still flying until they land: the last place each is seen is the target, raised by
    // its position index.
    struct Flight {
        // A Ref turns false once its object is destroyed, which is how landing is detected. A raw
        // pointer would dangle at that moment.
        Ref<SpriteRenderer> sprite;
        int k;
        Vector3 lastSeen;
        float lastAlpha = 0;
    };
    std::vector<Flight> flights;
    for (auto* c : All<CoinCollectionAnim>())
        flights.push_back({Ref<SpriteRenderer>(c->_coinSprite.get()), c->positionIndex, {}, 0});
    ASSERT_FALSE(flights.empty());
    for (int frame = 0; frame < 150; ++frame) {
        for (auto& f : flights)
            if (f.sprite) {
                // This runs before the step, so the last values stored are those of the frame just
                // before the coin disappears. Once the Ref is false they are left alone.
                f.lastSeen = f.sprite->transform()->position();
                f.lastAlpha = f.sprite->color().a;
            }
        world->Step(World::kFixedStep);
    }
    for (const auto& f : flights) {
        EXPECT_FALSE(f.sprite) << "a coin is gone once it has landed";
        // One frame before landing; z comes from 100, so only the screen plane is compared.
        EXPECT_NEAR(f.lastSeen.x, to.x, 0.05f);
        // The landing height depends on the group: with a target y of 8, coins with index 0, 1 and
        // 2 end at 8, 9 and 10. The tolerance covers the distance still to go on the last frame.
        EXPECT_NEAR(f.lastSeen.y, to.y + static_cast<float>(f.k), 0.05f);
        EXPECT_FLOAT_EQ(f.lastAlpha, 1);
    }
    EXPECT_TRUE(All<CoinCollectionAnim>().empty()) << "landed coins are destroyed";
    EXPECT_EQ(holder->transform()->childCount(), 0) << "nothing of the burst is left";
    EXPECT_EQ(begins, 1);
    // Both one-time callbacks stay at 1 while onAny has now run for each of the 15 coins,
    // including the last one that was missing when onComplete fired.
    EXPECT_EQ(anys, 15);
    EXPECT_EQ(completes, 1);
}

// Covers the small ends of the range. Nothing is spawned or called for 0 coins, a single coin is
// both first and last and so triggers both callbacks, and 2 coins still give one begin and one
// complete.
TEST_F(FeedbackTest, SmallBurstsStillBeginAndComplete) {
    struct Case {
        int asked;
        int coins;
        int begins;
        int completes;
    };
    // The callbacks capture the loop's own counters by reference, so a burst must be over before
    // its iteration ends. The 2 s run sees to that, and the check that no coins remain confirms
    // it.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 1, 1}, Case{2, 2, 1, 1}}) {
        int begins = 0, completes = 0;
        auto callbacks = std::make_shared<CoinCallBack>();
        callbacks->onBegin = [&] { ++begins; };
        callbacks->onComplete = [&] { ++completes; };
        CoinCollectionAnim::Show(false, nullptr, c.asked, Vector3::zero(), {0, 5, 0}, callbacks);
        // Long enough for both coins of the largest case to be spawned, yet too short for the
        // first one to land, so the number in the air equals the number made.
        Run(0.2);
        EXPECT_EQ(All<CoinCollectionAnim>().size(), static_cast<size_t>(c.coins)) << c.asked;
        Run(2);
        EXPECT_EQ(begins, c.begins) << c.asked;
        EXPECT_EQ(completes, c.completes) << c.asked;
        EXPECT_TRUE(All<CoinCollectionAnim>().empty());
    }
}

// The object is destroyed after 0.5 s of flight and the world then runs past the time of landing.
// A tween that outlived its coin would still be counted as active, or would act on an object that
// is gone.
TEST_F(FeedbackTest, ACoinDestroyedInFlightStopsItsTweens) {
    CoinCollectionAnim::Show(true, nullptr, 1, Vector3::zero(), {0, 5, 0});
    Run(0.5);
    auto coins = All<CoinCollectionAnim>();
    ASSERT_EQ(coins.size(), 1u);
    Destroy(coins[0]->gameObject());
    Run(2);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// --- UI widgets on a canvas ---

class FeedbackUiTest : public FeedbackTest {
protected:
    // Adds what pointer input needs on top of the base fixture: an event system to dispatch it and
    // a canvas with a raycaster to receive it. The base SetUp has to come first because it creates
    // the world.
    void SetUp() override {
        FeedbackTest::SetUp();
        world->CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* go = world->CreateGameObject("Canvas");
        canvas = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        go->AddComponent<GraphicRaycaster>();
    }
    // Builds a rect anchored to the centre of its parent. As both anchors sit at the same point,
    // sizeDelta is the full size and does not stretch with the parent, and position is an offset
    // from the parent's centre. A zero size is allowed, as the slider test does for its fills.
    RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* go = world->CreateGameObject(name);
        go->transform()->SetParent(parent, false);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    Canvas* canvas = nullptr;
};

// Runs one press through its stages for both styles: down, slide off, slide back, release. The
// rest scale is 2 and not 1, so a widget that set the factor directly instead of multiplying would
// fail: the expected pressed scales are 1.8 and 3.
TEST_F(FeedbackUiTest, ButtonPressScalesWhileHeldAndRestoresOnRelease) {
    struct Case {
        bool zoomIn;
        float factor;
    };
    for (const Case& c : {Case{false, 0.9f}, Case{true, 1.5f}}) {
        SCOPED_TRACE(c.zoomIn ? "zoom in" : "zoom out");
        // The play record is shared by both cases, so it is emptied here to let each one expect a
        // single click sound.
        silent->ClearPlays();
        RectTransform* rt = MakeRect("Button", canvas->transform(), {0, 0}, {300, 150});
        // The sibling is created after the button and so sits in front of it at first. Without it
        // the button would already be the last child and the ordering check below would prove
        // nothing.
        MakeRect("Sibling", canvas->transform(), {0, 400}, {100, 100});
        rt->transform()->SetLocalScale({2, 2, 2});
        rt->gameObject()->AddComponent<Image>();
        rt->gameObject()->AddComponent<Button>();
        auto* effect = rt->gameObject()->AddComponent<ButtonDownEffect>();
        effect->isZoomIn = c.zoomIn;
        const Vector3 pressed(2 * c.factor, 2 * c.factor, 2 * c.factor);
        Run(0.05);
        Vector2 centre = RectTransformUtility::ScreenCenter(rt);

        Input::FeedMousePosition(centre);
        Input::FeedMouseButton(0, true);
        Run(0.2);
        EXPECT_EQ(rt->transform()->localScale(), pressed);
        // The last child is the one drawn on top. The two sides are compared as booleans, so the
        // zoom-out case also checks that the button did not move forward.
        EXPECT_EQ(rt->transform()->GetSiblingIndex() == canvas->transform()->childCount() - 1, c.zoomIn)
            << "only a zooming button comes to the front";

        // The point lies far from the button near the canvas centre, and the mouse button stays
        // down, so this tests leaving and not releasing.
        Input::FeedMousePosition({5, 5});
        Run(0.2);
        EXPECT_EQ(rt->transform()->localScale(), Vector3(2, 2, 2)) << "leaving while held springs back";
        Input::FeedMousePosition(centre);
        Run(0.2);
        EXPECT_EQ(rt->transform()->localScale(), pressed) << "coming back while held presses again";

        Input::FeedMouseButton(0, false);
        Run(0.2);
        EXPECT_EQ(rt->transform()->localScale(), Vector3(2, 2, 2));
        // The scale went down twice during this one press, but the sound is tied to the press as a
        // whole and is heard once.
        EXPECT_EQ(Plays("btn_click"), 1);
        Destroy(rt->gameObject());
        // Destroy takes effect as the world steps. Running briefly here removes the old button
        // before the next case puts a new one in the same place.
        Run(0.05);
    }
}

// Goes through three states of one button: not interactable, interactable with its sound switched
// off, and with the effect removed. The click counter separates a silent press from one that did
// not happen.
TEST_F(FeedbackUiTest, ButtonPressIgnoresAnInactiveButtonAndHonoursTheSoundFlags) {
    RectTransform* rt = MakeRect("Button", canvas->transform(), {0, 0}, {300, 150});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    auto* effect = rt->gameObject()->AddComponent<ButtonDownEffect>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    button->SetInteractable(false);
    Run(0.05);
    Vector2 centre = RectTransformUtility::ScreenCenter(rt);
    Input::FeedMousePosition(centre);
    Input::FeedMouseButton(0, true);
    Run(0.2);
    EXPECT_EQ(rt->transform()->localScale(), Vector3(1, 1, 1));
    Input::FeedMouseButton(0, false);
    Run(0.2);
    EXPECT_EQ(Plays("btn_click"), 0) << "a button that cannot be pressed makes no sound";

    // The pointer has not moved since the refused press, so the only differences in the second
    // attempt are the interactable state and the sound flag.
    button->SetInteractable(true);
    effect->isPlayPressSound = false;
    Input::FeedMouseButton(0, true);
    Run(0.1);
    Input::FeedMouseButton(0, false);
    Run(0.2);
    EXPECT_EQ(Plays("btn_click"), 0);
    // One click in total: the refused press added nothing, while the silent one still reached the
    // listener.
    EXPECT_EQ(clicks, 1);

    // The effect takes the button's click listeners with it.
    Destroy(effect);
    // Gives the removal time to finish. The direct Invoke that follows bypasses input entirely, so
    // an unchanged count shows that the listener itself is gone.
    Run(0.05);
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

// The slider has two fills: the normal one shows the value at once and the trailing one eases
// after it. The test covers the jump without notification, the eased move, a change of target on
// the way and the final arrival.
TEST_F(FeedbackUiTest, SliderTrailingFillFollowsTheValue) {
    RectTransform* sliderRect = MakeRect("Slider", canvas->transform(), {0, 0}, {1000, 40});
    RectTransform* area = MakeRect("Fill Area", sliderRect->transform(), {0, 0}, {1000, 40});
    // Creation order matters here, because the trailing fill is looked up as the first child of
    // the fill area. Making Fill first would swap the two roles.
    RectTransform* trail = MakeRect("Trail", area->transform(), {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", area->transform(), {0, 0}, {0, 0});
    auto* slider = sliderRect->gameObject()->AddComponent<SliderEasing>();
    slider->SetFillRect(fill);
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(slider->TrailingFill(), trail) << "the trailing fill is the fill area's first child";
    EXPECT_FLOAT_EQ(slider->TrailingValue(), 0.2f) << "without callback it jumps";
    // The trailing value is shown through the right-hand anchor, so 0.2 means that the bar ends at
    // 20% of the area's width.
    EXPECT_FLOAT_EQ(trail->anchorMax().x, 0.2f);

    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f) << "the fill itself moves at once";
    // After 0.6 s the easing must be strictly between its ends, which rules out both a jump to 0.8
    // and a fill that has not started.
    Run(0.6);
    EXPECT_GT(slider->TrailingValue(), 0.2f);
    EXPECT_LT(slider->TrailingValue(), 0.8f) << "the trailing fill is still on its way";
    // A new value mid-way continues from where the trailing fill is.
    float mid = slider->TrailingValue();
    slider->SetValue(0.1f);
    Run(0.05);
    // Together the two bounds show a continuous change of direction: the fill is already below
    // where it was, so it did not jump to 0.8 first, and it has not snapped to 0.1 either.
    EXPECT_LT(slider->TrailingValue(), mid);
    EXPECT_GT(slider->TrailingValue(), 0.1f);
    Run(1.3);
    EXPECT_FLOAT_EQ(slider->TrailingValue(), 0.1f);
    EXPECT_FLOAT_EQ(trail->anchorMax().x, 0.1f);
}

// --- Looping motions ---

TEST_F(FeedbackTest, ShakeUpBobsWhileEnabledAndReturnsWhenDisabled) {
    GameObject* go = world->CreateGameObject("Arrow");
    // A start away from zero makes it visible that the motion is relative to the object's own
    // place: the bob runs between y 100 and 140.
    go->transform()->SetLocalPosition({10, 100, 0});
    go->AddComponent<ShakeUp>();
    // Steps the world and returns the lowest and highest y seen, while checking on every step that
    // x has not moved. The starting extremes lie far outside the motion, so the first sample
    // replaces both.
    auto range = [&](double seconds) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world->Step(World::kFixedStep);
            lo = std::min(lo, go->transform()->localPosition().y);
            hi = std::max(hi, go->transform()->localPosition().y);
            EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
        }
        return std::pair{lo, hi};
    };
    // The 1.2 s window is 72 steps, enough to meet both the bottom and the top of the bob wherever
    // in its cycle it starts.
    auto [lo, hi] = range(1.2);
    EXPECT_NEAR(lo, 100, 1.0f);
    EXPECT_NEAR(hi, 140, 0.5f) << "up 40 and back";
    // After ten more seconds the same limits must hold. This catches a loop that stops after a few
    // rounds as well as one that adds a small offset on each round.
    Run(10);
    std::tie(lo, hi) = range(1.2);
    EXPECT_NEAR(lo, 100, 1.0f) << "it keeps going";
    EXPECT_NEAR(hi, 140, 0.5f);
    // The position is compared without a step in between, so the return to the origin has to
    // happen during the disabling itself and not on a later update.
    go->SetActive(false);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(10, 100, 0));
    Run(1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(10, 100, 0)) << "a disabled bob stays still";
    go->SetActive(true);
    std::tie(lo, hi) = range(1.2);
    EXPECT_NEAR(lo, 100, 1.0f) << "re-enabled, it bobs from its origin";
    EXPECT_NEAR(hi, 140, 0.5f);
    Destroy(go);
    Run(0.1);
    EXPECT_EQ(Tween::ActiveCount(), 0u) << "the loop dies with its object";
}

// The light's parent stands at x 500, so the local start of -200 is 300 in world space. A sweep
// that mixed up the two spaces would miss the local positions checked here.
TEST_F(FeedbackTest, SwipeLightSweepsFromItsStartPointOverAndOver) {
    GameObject* parent = world->CreateGameObject("Panel");
    parent->transform()->SetPosition({500, 0, 0});
    GameObject* go = world->CreateGameObject("Light");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({-200, 0, 0});
    go->AddComponent<SwipeLight>();
    Run(1.45);
    EXPECT_GT(go->transform()->localPosition().x, 700);
    // The earlier check found the light beyond 700. Only 0.2 s later it is back between -200 and
    // 0, so a sweep must have ended and a new one begun in between.
    Run(0.2);
    EXPECT_LT(go->transform()->localPosition().x, 0) << "the sweep restarts from its start point";
    EXPECT_GE(go->transform()->localPosition().x, -200);
    go->SetActive(false);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-200, 0, 0));
    Destroy(go);
    Run(0.1);
    EXPECT_EQ(Tween::ActiveCount(), 0u);
}

// --- Hurt flash ---

TEST_F(FeedbackTest, HurtFlashBlinksAndRestoresTheColour) {
    GameObject* go = world->CreateGameObject("Unit");
    GameObject* figure = world->CreateGameObject("Figure");
    figure->transform()->SetParent(go->transform(), false);
    auto* sprite = figure->AddComponent<SpriteRenderer>();
    // The half-transparent red lets the test tell the colour channels from the opacity: a flash
    // replaces the first three with white and must leave 0.5 as it is.
    const Color red(1, 0, 0, 0.5f);
    sprite->SetColor(red);
    auto* flash = go->AddComponent<HurtFlashEffect>();
    EXPECT_EQ(flash->meshRenderer.get(), sprite) << "the figure's renderer is found below the object";
    // A negative count cannot be flashed, so Flash is expected to put the default in its place.
    // The checks after it run without a step, which means the first flash is shown within the
    // call.
    flash->flashCount = -4;
    flash->Flash();
    EXPECT_EQ(flash->flashCount, HurtFlashEffect::DefaultFlashCount);
    EXPECT_EQ(sprite->color(), Color(1, 1, 1, 0.5f)) << "flashes white, keeping the figure's opacity";
    EXPECT_FLOAT_EQ(flash->mpb.GetFloat("_FillPhase"), 1);

    // Count the flashes that follow the first: red then white again.
    int flashes = 0;
    // Starting as white keeps the flash already on screen from being counted. Only a change from
    // red back to white adds one, so 2 counted plus the first gives 3.
    bool wasWhite = true;
    for (int i = 0; i < 20; ++i) {
        world->Step(World::kFixedStep);
        bool isWhite = sprite->color() != red;
        if (isWhite && !wasWhite)
            ++flashes;
        wasWhite = isWhite;
    }
    EXPECT_EQ(flashes, 2) << "three flashes in all";
    EXPECT_EQ(sprite->color(), red);
    EXPECT_FALSE(flash->Flashing());

    // Hit again mid-flash, then disabled: the figure is not left white.
    flash->Flash();
    // One step into the flash the sprite may still be white. The second Flash must not take that
    // white for the colour to restore, which the red after disabling proves.
    world->Step(World::kFixedStep);
    flash->Flash();
    flash->SetEnabled(false);
    EXPECT_EQ(sprite->color(), red);
}

// --- Auto destroy ---

TEST_F(FeedbackTest, AutoDestroyCountsFromEachEnabling) {
    auto effect = Template::Parse("Prefabs/TestEffect", R"({"name": "Effect",
        "components": [{"type": "AutoDestroy", "fields": {"time": 1}}]})");
    ASSERT_TRUE(effect) << Template::LastError();
    GameObject* go = effect->Instantiate();
    ASSERT_NE(go, nullptr);
    // The Ref lets the test ask whether the object still exists after its timer has run out, when
    // the plain pointer could no longer be used.
    Ref<GameObject> ref(go);
    Run(0.5);
    go->SetActive(false);
    Run(2);
    EXPECT_TRUE(ref) << "a disabled object is not destroyed";
    go->SetActive(true);
    // The object had already been active for 0.5 s before it was disabled. If that time were kept,
    // the total would be 1.4 s and it would be gone by now, so surviving 0.9 s shows that the
    // count restarted.
    Run(0.9);
    EXPECT_TRUE(ref);
    Run(0.2);
    EXPECT_FALSE(ref) << "destroyed one second after it was enabled again";
}

// --- Authoring ---

TEST_F(FeedbackUiTest, ScreensAuthorTheWidgetsInTemplates) {
    // References are paths from the root of the template. Bar refers to a Fill that is written
    // further down among its own children, so a reference may point to an object that appears
    // later in the text.
    auto screen = Template::Parse("Prefabs/TestScreen", R"({"name": "Screen", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [1000, 1000]}}], "children": [
      {"name": "Button", "scale": [2, 2, 2], "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button"},
        {"type": "ButtonDownEffect", "fields": {"isZoomIn": true, "isPlaySound": false, "zoomInScale": [1.2, 1.2, 1]}}]},
      {"name": "Bar", "components": [{"type": "RectTransform"},
        {"type": "SliderEasing", "fields": {"maxValue": 10, "value": 4, "fillRect": {"ref": "Bar/Area/Fill", "component": "RectTransform"}}}],
       "children": [{"name": "Area", "components": [{"type": "RectTransform"}], "children": [
         {"name": "Trail", "components": [{"type": "RectTransform"}]},
         {"name": "Fill", "components": [{"type": "RectTransform"}]}]}]},
      {"name": "List", "components": [{"type": "RectTransform"},
        {"type": "OneDirectionScrollRect", "fields": {"horizontal": false, "content": {"ref": "List/Rows", "component": "RectTransform"}}},
        {"type": "ScrollViewNevigation"}],
       "children": [{"name": "Rows", "components": [{"type": "RectTransform"}, {"type": "ClickableListItem"}]}]},
      {"name": "Unit", "components": [{"type": "SpriteRenderer"},
        {"type": "HurtFlashEffect", "fields": {"flashCount": 5, "flashColor": [1, 0, 0, 1], "interval": 0.05}}]},
      {"name": "Arrow", "components": [{"type": "ShakeUp"}, {"type": "SwipeLight"}]}
    ]})");
    ASSERT_TRUE(screen) << Template::LastError();
    GameObject* root = screen->Instantiate(canvas->transform());
    ASSERT_NE(root, nullptr) << Template::LastError();
    // Accepts a path as well as a plain name, such as "List/Rows". The name must exist in the
    // template, since the result of the search is used directly.
    auto find = [&](const std::string& name) { return root->transform()->Find(name)->gameObject(); };

    auto* press = find("Button")->GetComponent<ButtonDownEffect>();
    ASSERT_NE(press, nullptr);
    EXPECT_TRUE(press->isZoomIn);
    EXPECT_FALSE(press->isPlaySound);
    EXPECT_EQ(press->zoomInScale, Vector3(1.2f, 1.2f, 1));
    EXPECT_EQ(press->RestScale(), Vector3(2, 2, 2)) << "the rest scale is the authored one";

    auto* bar = find("Bar")->GetComponent<SliderEasing>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->maxValue(), 10);
    ASSERT_NE(bar->TrailingFill(), nullptr);
    EXPECT_EQ(bar->TrailingFill()->gameObject()->name(), "Trail");
    // The trailing value is a share of the range and not the raw value: 4 out of a maxValue of 10
    // gives 0.4.
    EXPECT_FLOAT_EQ(bar->TrailingValue(), 0.4f) << "a bar starts with its trailing fill at its value";

    auto* list = find("List")->GetComponent<OneDirectionScrollRect>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->horizontal()) << "the scroll view's own fields are authored too";
    ASSERT_NE(list->content(), nullptr);
    auto* nav = find("List")->GetComponent<ScrollViewNevigation>();
    ASSERT_NE(nav, nullptr);
    // The template gives this component no fields, so both links have to come from the scroll rect
    // on the same object.
    EXPECT_EQ(nav->scrollRect.get(), list);
    EXPECT_EQ(nav->content.get(), list->content());
    EXPECT_NE(find("List/Rows")->GetComponent<ClickableListItem>(), nullptr);

    auto* flash = find("Unit")->GetComponent<HurtFlashEffect>();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->flashCount, 5);
    EXPECT_EQ(flash->flashColor, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(flash->interval, 0.05f);
    // No renderer is authored either. Here it sits on the object itself, whereas the flash test
    // above has it on a child, so both places are covered.
    EXPECT_NE(flash->meshRenderer.get(), nullptr);
    EXPECT_NE(find("Arrow")->GetComponent<ShakeUp>(), nullptr);
    EXPECT_NE(find("Arrow")->GetComponent<SwipeLight>(), nullptr);
}

} // namespace

/*
 * Runs tweens and sequences inside a stepped World and checks the values, callbacks and handle
 * states they leave behind. The fixture supplies a world with one object, and Frames moves time on
 * by fixed steps, so an expected value can be worked out from the easing and the time played.
 * Value tweens reach locals of the test through getter and setter lambdas, so those locals must
 * outlive the stepping. The last test does without the fixture because it needs one world to end
 * before the next begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A colour target as a UI image or sprite renderer would offer it.
class Tint : public Behaviour, public IColorTarget {
public:
    // Starts as opaque white, so a colour or fade tween has a known start of 1 in each channel.
    TweenColor color{1, 1, 1, 1};
    TweenColor GetTweenColor() const override { return color; }
    void SetTweenColor(TweenColor c) override { color = c; }
};

// Members are initialised in the order they are declared: the world first, then the object, then
// the transform read from that object. Moving t above go would read a pointer that is not set yet.
class TweenTest : public ::testing::Test {
protected:
    World world;
    GameObject* go = GameObject::Create("mover");
    Transform* t = go->transform();

    // Plays n * dt seconds before time scaling. Tests pick the two so that the sum lands on a
    // point that is easy to work out.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            world.Step(dt);
    }
};

// Compares each axis by itself with an absolute tolerance, since steps such as 0.1 are not exact
// in binary and their sums drift a little.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(TweenTest, MoveEasesOutQuadByDefaultAndCompletesOnce) {
    int completed = 0, killed = 0;
    // The options are chained on the handle, and the callbacks count into locals by reference, so
    // a second call would show as 2.
    Tween tw = Tween::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    EXPECT_TRUE(tw.IsPlaying());
    Frames(5, 0.1f);
    // 1 - (1 - 0.5)^2 = 0.75, and 0.75 * 10 = 7.5. A linear default would give 5.
    EXPECT_NEAR(t->position().x, 7.5f, 1e-3f) << "out-quad at half time is 3/4 of the way";
    // Ten steps of 0.1 s make up the whole duration. The end value must be the target itself, not
    // a value just short of it through rounding.
    Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(t->position().x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    // The handle can still be asked after the tween has ended, and it tells an ended tween that
    // completed from one that is still active.
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    // Steps beyond the end show that completion is not reported again.
    Frames(5, 0.1f);
    EXPECT_EQ(completed, 1);
    tw.SetEase(Ease::Linear).Kill(); // a finished handle does nothing
}

TEST_F(TweenTest, TransformTweensByAxisWorldAndLocal) {
    GameObject* parent = GameObject::Create("parent");
    // The parent stands 100 along x, so local and world positions differ on that axis and a mix-up
    // of the two would show.
    parent->transform()->SetPosition({100, 0, 0});
    t->SetParent(parent->transform());
    t->SetLocalPosition({1, 2, 3});
    // Three tweens drive one transform at the same time: y in local space, x in world space, and
    // the scale.
    Tween::LocalMoveY(t, 5, 0.5f).SetEase(Ease::Linear);
    Tween::MoveX(t, 50, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
    Frames(5, 0.1f);
    // Axis tweens leave the other axes to whoever else moves them.
    ExpectNear(t->localPosition(), {-50, 5, 3});
    // World x 50 less the parent's 100 is the local -50 above. On y and z the parent is at 0, so
    // both spaces agree.
    ExpectNear(t->position(), {50, 5, 3});
    // The single factor 2 goes to all three axes.
    ExpectNear(t->localScale(), {2, 2, 2});
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreTakenWhenItPlays) {
    // Entries carry the frame number, so the log shows when the start fired as well as that it
    // fired once.
    std::vector<std::string> log;
    Tween::LocalMoveX(t, 4, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        log.push_back("start@" + std::to_string(Time::frameCount()));
    });
    // A quarter second uses up half of the 0.5 s delay, so nothing may start yet.
    Frames(1, 0.25f);
    EXPECT_TRUE(log.empty());
    t->SetLocalPosition({2, 0, 0}); // moved by something else before the tween begins
    // The second step uses up the delay exactly: the start callback fires in frame 2 with no play
    // time yet, so x still holds the 2 set above.
    Frames(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start@2"}));
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    // A start value taken when the tween was created would be 0 and give 2 here, not 3.
    Frames(2, 0.25f);
    EXPECT_NEAR(t->localPosition().x, 3, 1e-4f) << "from 2 towards 4, half way after 0.5 s of play";
}

TEST_F(TweenTest, RelativeAndFromOptions) {
    t->SetLocalPosition({1, 1, 1});
    // With SetRelative the vector is an offset: {1, 1, 1} + {2, 0, 0} = {3, 1, 1}.
    Tween::LocalMove(t, {2, 0, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(10, 0.1f);
    ExpectNear(t->localPosition(), {3, 1, 1});

    GameObject* other = GameObject::Create("other");
    other->transform()->SetLocalScale({1, 1, 1});
    // From turns the direction round: the given 0 becomes the start and the current scale 1 the
    // end, so half the time gives 0.5.
    Tween::Scale(other->transform(), 0.0f, 1.0f).SetEase(Ease::Linear).From();
    ExpectNear(other->transform()->localScale(), {0, 0, 0}); // jumps to the from-value at once
    Frames(5, 0.1f);
    ExpectNear(other->transform()->localScale(), {0.5f, 0.5f, 0.5f});
    Frames(5, 0.1f);
    ExpectNear(other->transform()->localScale(), {1, 1, 1});

    float v = 10;
    // No step follows, so the 15 (10 + 5) has to be written through the setter by From itself.
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 1.0f).From(true);
    EXPECT_FLOAT_EQ(v, 15) << "relative from: current plus the offset";
}

TEST_F(TweenTest, IntegerAndFloatValueTweens) {
    int coins = 0;
    float fill = 1;
    Tween::To([&] { return coins; }, [&](int c) { coins = c; }, 10, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return fill; }, [&](float f) { fill = f; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    // 0.3 s of 1 s: coins is 10 * 0.3 = 3 as a whole number, and fill falls from 1 by 0.3.
    Frames(3, 0.1f);
    EXPECT_EQ(coins, 3);
    EXPECT_NEAR(fill, 0.7f, 1e-4f);
    // Seven more steps complete the second, and both values must land on their targets.
    Frames(7, 0.1f);
    EXPECT_EQ(coins, 10);
    EXPECT_FLOAT_EQ(fill, 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    // Times are multiples of the 0.25 s step used below, so every row ends exactly on a frame.
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at;       // seconds played
        float expected; // value of a linear 0 -> 1 tween of 1 s
        bool active;
        int steps; // passes completed by then
    };
    // A yoyo runs every second pass backwards: at 1.25 s one pass is done and the next is a
    // quarter back, 1 - 0.25 = 0.75. At 51.25 s 51 passes are done, so it is on a backward pass
    // again. Two yoyo passes end where they began, at 0. A count of -1 never ends.
    const std::vector<Case> cases = {
        {"restart second pass", 3, LoopType::Restart, 1.25f, 0.25f, true, 1},
        {"restart done", 3, LoopType::Restart, 3.5f, 1.0f, false, 3},
        {"yoyo back pass", 3, LoopType::Yoyo, 1.25f, 0.75f, true, 1},
        {"yoyo even count ends at start", 2, LoopType::Yoyo, 2.5f, 0.0f, false, 2},
        {"endless keeps going", -1, LoopType::Restart, 50.25f, 0.25f, true, 50},
        {"endless yoyo", -1, LoopType::Yoyo, 51.25f, 0.75f, true, 51},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each case starts from 0 and has its own captured variables.
        float v = 0;
        int steps = 0, completes = 0;
        Tween tw = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { ++completes; });
        // Adding 0.5 before the cast rounds to the nearest count: 1.25 / 0.25 + 0.5 = 5.5 gives 5
        // frames. A step of 0.25 is exact in binary, so even 201 of them add up without drift.
        Frames(static_cast<int>(c.at / 0.25f + 0.5f), 0.25f);
        EXPECT_NEAR(v, c.expected, 1e-4f) << c.name;
        EXPECT_EQ(tw.IsActive(), c.active) << c.name;
        EXPECT_EQ(steps, c.steps) << c.name;
        // Completion belongs to the whole run of loops, while steps counts single passes, so an
        // endless tween reports none.
        EXPECT_EQ(completes, c.active ? 0 : 1) << c.name;
        // The endless cases are still running here. Without this, the next case would step the
        // same world and the old tween would write to a v that is gone.
        tw.Kill();
    }
}

TEST_F(TweenTest, KillLeavesValueCompleteJumpsToEnd) {
    struct Case {
        const char* name;
        int how; // 0 Kill(), 1 Kill(true), 2 Complete()
        float expected;
        int completes;
    };
    // Half the duration is played before the tween is stopped, so 0.5 means the value was left
    // alone and 1 means it jumped to the end.
    const std::vector<Case> cases = {
        {"kill", 0, 0.5f, 0},
        {"kill completing", 1, 1.0f, 1},
        {"complete", 2, 1.0f, 1},
    };
    for (const auto& c : cases) {
        float v = 0;
        int completes = 0, kills = 0;
        Tween tw = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .OnComplete([&] { ++completes; })
                       .OnKill([&] { ++kills; });
        Frames(2, 0.25f);
        if (c.how == 0)
            tw.Kill();
        else if (c.how == 1)
            tw.Kill(true);
        else
            tw.Complete();
        // One more second would finish a tween that was still alive, so an unchanged value shows
        // that it has stopped.
        Frames(4, 0.25f);
        EXPECT_NEAR(v, c.expected, 1e-5f) << c.name;
        EXPECT_EQ(completes, c.completes) << c.name;
        // Every way of ending reports the kill once, completion included.
        EXPECT_EQ(kills, 1) << c.name;
        EXPECT_FALSE(tw.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, PauseAndPlay) {
    float v = 0;
    Tween tw = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    // The pause lasts a whole second, longer than the 0.5 s left to play, so time that leaked
    // through would show in v.
    Frames(4, 0.25f);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    // Play goes on from 0.5 rather than starting over: 0.5 + 0.25 = 0.75.
    tw.Play();
    Frames(1, 0.25f);
    EXPECT_NEAR(v, 0.75f, 1e-5f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStoppedScaledOnesFreeze) {
    Time::SetTimeScale(0);
    float ui = 0, battle = 0;
    // SetUpdate(true) puts this tween on unscaled time. The next one keeps the default and follows
    // the time scale.
    Tween::To([&] { return ui; }, [&](float x) { ui = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::To([&] { return battle; }, [&](float x) { battle = x; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    // 0.3 s of 0.5 s is 0.6 for the unscaled tween, while the scaled one gets no time at all.
    Frames(3, 0.1f);
    EXPECT_NEAR(ui, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(battle, 0);
    Time::SetTimeScale(2);
    // The scaled tween now gets 0.1 * 2 = 0.2 s of its 0.5 s, which is 0.4. The unscaled one is at
    // 0.4 s of 0.5 s, which is 0.8.
    Frames(1, 0.1f);
    EXPECT_NEAR(battle, 0.4f, 1e-4f) << "scaled time runs at the time scale";
    EXPECT_NEAR(ui, 0.8f, 1e-4f) << "unscaled time ignores it";
}

TEST_F(TweenTest, TweenStopsWithoutCompletingWhenItsTargetIsDestroyed) {
    int completes = 0, kills = 0;
    Tween move = Tween::Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    // A value tween linked to the object by hand.
    float v = 0;
    // A value tween knows only its two lambdas, so the link is what ties its life to the object.
    Tween linked = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetLink(go);
    Frames(2, 0.1f);
    world.Destroy(go);
    // Two seconds are more than the 0.8 s left, so a tween that survived would have completed by
    // now.
    Frames(20, 0.1f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(completes, 0);
    // The end through a lost target still reports a kill, though no completion.
    EXPECT_EQ(kills, 1);
    EXPECT_LT(v, 1.0f);
}

TEST_F(TweenTest, ColourAndFadeThroughTargetInterfacesStopWithTheirObject) {
    auto* tint = go->AddComponent<Tint>();
    Tween::Color(tint, {0, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    Frames(5, 0.1f);
    EXPECT_NEAR(tint->color.r, 0.5f, 1e-4f);
    // Start and target alpha are both 1, so the colour tween leaves it there.
    EXPECT_FLOAT_EQ(tint->color.a, 1);

    GameObject* other = GameObject::Create("faded");
    auto* faded = other->AddComponent<Tint>();
    Tween fade = Tween::Fade(faded, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5, 0.1f);
    EXPECT_NEAR(faded->color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(faded->color.r, 1) << "a fade changes the alpha only";
    // The game object stays alive, so the fade has to follow the component it writes to and not
    // just the object that holds it.
    world.Destroy(faded); // the component alone
    Frames(2, 0.1f);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, KillByTargetMatchesTheObjectAndItsComponents) {
    GameObject* other = GameObject::Create("other");
    Tween a = Tween::Move(t, {1, 0, 0}, 1.0f);
    Tween b = Tween::Scale(t, 2.0f, 1.0f);
    Tween c = Tween::Move(other->transform(), {1, 0, 0}, 1.0f);
    // The rotation belongs to the sequence, so the kill below counts the sequence once and not the
    // inner tween as well.
    Sequence s = Sequence::Create().Append(Tween::Rotate(t, {0, 90, 0}, 1.0f));
    EXPECT_EQ(Tween::KillTweensOf(go), 3) << "the two transform tweens and the sequence holding one";
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(c.IsActive());
    // Naming a component matches as well as naming its object. The true asks for completion, which
    // is why the object then stands at its target.
    EXPECT_EQ(Tween::KillTweensOf(other->transform(), true), 1);
    ExpectNear(other->transform()->position(), {1, 0, 0});
}

TEST_F(TweenTest, JumpPathShakeAndLookAt) {
    // Jump: two hops of height 2 from (0,0,0) to (4,0,0); linear so the first apex is at a quarter.
    Tween::Jump(t, {4, 0, 0}, 2, 2, 1.0f).SetEase(Ease::Linear);
    // x is 4 * 0.25 = 1 in the middle of the first hop. At half time that hop has landed, so the
    // height is back to 0 at x = 2.
    Frames(1, 0.25f);
    ExpectNear(t->position(), {1, 2, 0});
    Frames(1, 0.25f);
    ExpectNear(t->position(), {2, 0, 0});
    Frames(2, 0.25f);
    ExpectNear(t->position(), {4, 0, 0});

    // Path: from (4,0,0) through (4,4,0) to (0,4,0) at even speed: half way is the corner.
    Tween::Path(t, {{4, 4, 0}, {0, 4, 0}}, 1.0f).SetEase(Ease::Linear);
    // The two legs are 4 long each, 8 together, so a quarter of the time covers 2 units, half of
    // the first leg.
    Frames(1, 0.25f);
    ExpectNear(t->position(), {4, 2, 0});
    Frames(1, 0.25f);
    ExpectNear(t->position(), {4, 4, 0});
    Frames(2, 0.25f);
    ExpectNear(t->position(), {0, 4, 0});

    // Shake: moves away from its origin within the strength and ends where it began.
    Random::InitState(7);
    const Vector3 origin = t->localPosition();
    Tween::ShakePosition(t, 1.0f, Vector3{0.5f, 0.5f, 0}, 10);
    // Keeps the largest distance seen, since any single frame may happen to lie near the origin.
    // The fixed seed above makes the run repeatable.
    float furthest = 0;
    // Stops one frame short of the full second, as the tenth step is the one that must bring the
    // object back.
    for (int i = 0; i < 9; ++i) {
        world.Step(0.1f);
        const Vector3 d = t->localPosition() - origin;
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-4f);
        // A strength of 0 on z must keep that axis still.
        EXPECT_FLOAT_EQ(d.z, 0);
        furthest = std::max(furthest, d.magnitude());
    }
    // Without a lower bound, a shake that never moved would pass every check above.
    EXPECT_GT(furthest, 0.05f);
    world.Step(0.1f);
    ExpectNear(t->localPosition(), origin);

    // Look-at: turns the forward axis to the point.
    t->SetPosition({0, 0, 0});
    // Seen from the world origin, where the object was just put, the point lies straight along x,
    // so the forward axis must become {1, 0, 0}.
    Tween::LookAt(t, {5, 0, 0}, 0.2f);
    Frames(2, 0.1f);
    ExpectNear(t->forward(), {1, 0, 0});
}

TEST_F(TweenTest, FailingCallbackStopsOnlyThatTween) {
    float v = 0;
    // The callback throws on its first update, while the tween still has time to play.
    Tween bad = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f).OnUpdate([] {
        throw std::runtime_error("boom");
    });
    GameObject* other = GameObject::Create("other");
    Tween good = Tween::Move(other->transform(), {1, 0, 0}, 0.2f);
    // The exception must not come out of Step, and the other tween must go on to its end in the
    // same frames.
    EXPECT_NO_THROW(Frames(3, 0.1f));
    EXPECT_FALSE(bad.IsActive());
    ExpectNear(other->transform()->position(), {1, 0, 0});
    EXPECT_FALSE(good.IsActive());
}

TEST(TweenWorldTest, TweensEndWithTheWorldTheyRanIn) {
    // Lives outside the inner scope, so a setter called late would still write to a valid
    // variable.
    bool called = false;
    {
        World first;
        // The long delay leaves the tween waiting when its world goes away, without having called
        // its setter.
        Tween::To([] { return 0.0f; }, [&](float) { called = true; }, 1.0f, 1.0f).SetDelay(5);
        // The count is not tied to a world object, so tweens of tests that ran earlier must be
        // gone for it to be 1.
        EXPECT_EQ(Tween::ActiveCount(), 1u);
    }
    World second;
    EXPECT_EQ(Tween::ActiveCount(), 0u);
    for (int i = 0; i < 400; ++i)
        second.Step(World::kFixedStep);
    EXPECT_FALSE(called);
}

/*
 * Checks delayed tasks, frame countdowns and the score updater against a world that is stepped by
 * hand. Two timer types are at work: the global Timer runs tasks on behalf of an owner behaviour,
 * while GameTimer::Timer hands out frame handles that advance when a TimerMono exists. Tests
 * schedule first and then advance the world, comparing the frame or time at which callbacks ran.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/app/GameTimer.h"
#include "game/app/Timer.h"
#include "game/app/TimerMono.h"
#include "game/ui/ScoreUpdater.h"

using engine::World;

namespace {

// Has no behaviour of its own; it only gives tasks an owner whose destruction can cancel them.
class Owner : public engine::Behaviour {};

// Starts a two-frame countdown during its first ordinary update and records when it ends.
class FrameCounterUser : public engine::Behaviour {
public:
    // Zero means not yet started, which works because the first stepped frame is number 1.
    uint64_t startedAt = 0, endedAt = 0;
    bool inLateUpdate = false;
    void Update() override {
        if (startedAt)
            return;
        startedAt = engine::Time::frameCount();
        auto* h = GameTimer::Timer::StartByFrame(2);
        h->onEnd.Subscribe([this](GameTimer::TimeHandle&) { endedAt = engine::Time::frameCount(); });
    }
};

class TimerScheduleTest : public ::testing::Test {
protected:
    // The countdowns are held statically, so they are cleared on both sides of a test to keep
    // handles from leaking into the next one.
    void SetUp() override { GameTimer::Timer::ResetForTests(); }
    void TearDown() override { GameTimer::Timer::ResetForTests(); }
    World world;
    // Declared after the world because initializers run in declaration order and creating an
    // object needs a current world.
    Owner* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
};

} // namespace

TEST_F(TimerScheduleTest, ScheduleWaitsScaledTimeAndRealtimeIgnoresPause) {
    int scaled = 0, real = 0;
    Timer::Schedule(
        0.5f, [&] { ++scaled; }, owner);
    Timer::ScheduleRealtime(
        0.5f, [&] { ++real; }, owner);
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 40; ++i) // about 0.67 s of real time while paused
        world.Step(World::kFixedStep);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine::Time::SetTimeScale(1);
    // The paused stretch counted for nothing, so the scaled task needs its whole 0.5 s; the rest
    // is slack. The real-time count stays at 1, so the task does not repeat.
    world.RunFor(0.55);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(TimerScheduleTest, DestroyingTheOwnerCancelsTheTask) {
    int ran = 0;
    Timer::Schedule(
        0.1f, [&] { ++ran; }, owner);
    world.Destroy(owner->gameObject());
    world.RunFor(0.5);
    EXPECT_EQ(ran, 0);
}

TEST_F(TimerScheduleTest, EndOfFrameTaskRunsInTheSameFrame) {
    uint64_t ranAt = 0;
    world.Step(World::kFixedStep);
    // Frame 1 is already over, so the end of frame 2 is the first chance to run.
    Timer::ScheduleEndOfFrame([&] { ranAt = engine::Time::frameCount(); }, owner);
    world.Step(World::kFixedStep);
    EXPECT_EQ(ranAt, 2u) << "scheduled between frames, it runs at the end of the next one";
}

TEST_F(TimerScheduleTest, TimerMonoTicksAfterTheOrdinaryUpdates) {
    engine::GameObject::Create("TimerMono")->AddComponent<TimerMono>();
    // Created after TimerMono on purpose: if creation order decided, the countdown would tick
    // before this update in frame 1.
    auto* user = engine::GameObject::Create("user")->AddComponent<FrameCounterUser>();
    for (int i = 0; i < 4; ++i)
        world.Step(World::kFixedStep);
    ASSERT_EQ(user->startedAt, 1u);
    // The handle starts in frame 1 and is ticked late in that same frame, then again in frame 2,
    // which makes two. A tick before the ordinary updates would miss frame 1 and end in frame 3.
    EXPECT_EQ(user->endedAt, 2u)
        << "a two-frame handle started in an update ends late in the following frame";
}

TEST_F(TimerScheduleTest, ScoreUpdaterCountsInStepsToTheTarget) {
    std::vector<int> seen;
    int completed = -1;
    auto updater = Timer::ScheduleScoreUpdater(
        0, 2000, [&](int v) { seen.push_back(v); }, [&](int v) { completed = v; }, owner);
    world.RunFor(3);
    EXPECT_TRUE(updater->IsCompleted());
    EXPECT_EQ(completed, 2000);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 300) << "a difference of 2000 rises by 30 x 10 per step";
    EXPECT_EQ(seen.back(), 2000);
    // A strict rise that ends at 2000 means no value is reported twice and none overshoots the
    // target.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
}

TEST(ScoreUpdaterTest, SmallDifferenceJumpsAndCompleteSkipsCallbackWhenAsked) {
    World world;
    int completed = -1, progress = -1;
    ScoreUpdater small(
        10, 30, [&](int v) { progress = v; }, [&](int v) { completed = v; });
    // This updater has no owner driving it, so the test advances time itself and calls Update by
    // hand.
    world.Step(0.05f);
    small.Update();
    // A difference of 20 is covered in a single step, with no values in between.
    EXPECT_EQ(progress, 30);
    small.Update();
    EXPECT_EQ(completed, 30);
    ScoreUpdater quiet(0, 5000, nullptr, [&](int v) { completed = v; });
    // Still 30 from the first updater; cleared so that an unwanted callback would show.
    completed = -1;
    quiet.Complete(false);
    EXPECT_TRUE(quiet.IsCompleted());
    EXPECT_EQ(completed, -1);
}

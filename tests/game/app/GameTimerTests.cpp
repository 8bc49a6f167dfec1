/*
 * Drives countdown timers by hand through Update and checks what a handle reports, when it ends
 * and how handles are pooled and reused. Handles come from static Timer calls and count down in
 * seconds or frames; callbacks subscribed on them write to a log or raise a counter that the tests
 * compare. Timer state outlives a single test, so the fixture resets it before and after each one.
 * A stopped handle goes back to the pool, and the same pointer may then serve a new user.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameTimer.h"

using namespace GameTimer;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Timer::ResetForTests(); }
    void TearDown() override { Timer::ResetForTests(); }

    // Subscribes a recorder to every slot of a handle.
    void Record(TimeHandle* h, const std::string& name = "") {
        h->onUpdate.Subscribe(
            [this, name](TimeHandle&, float e) { log.push_back(name + "update" + Num(e)); });
        h->onSecond.Subscribe(
            [this, name](TimeHandle&, int s) { log.push_back(name + "second" + std::to_string(s)); });
        h->onPause.Subscribe(
            [this, name](TimeHandle&, bool p) { log.push_back(name + (p ? "paused" : "resumed")); });
        h->onLoop.Subscribe(
            [this, name](TimeHandle&, int c) { log.push_back(name + "loop" + std::to_string(c)); });
        h->onEnd.Subscribe([this, name](TimeHandle&) { log.push_back(name + "end"); });
    }
    static std::string Num(float f) {
        // std::to_string gives six decimals, so 0.5 becomes 0.500000 and is cut back to 0.5, while
        // 1 is first cut to "1." and then loses its point.
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }

    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(TimerTest, FrameHandleUpdatesByOneAndEndsOnItsLastTick) {
    TimeHandle* h = Timer::StartByFrame(2);
    Record(h);
    EXPECT_TRUE(h->IsFrameTimer());
    Timer::Update(0.25f);
    EXPECT_EQ(log, (Log{"update1"}));
    EXPECT_TRUE(Timer::Working(h));
    Timer::Update(5.0f); // the elapsed time does not matter to a frame handle
    EXPECT_EQ(log, (Log{"update1", "update1", "end"}));
    EXPECT_FALSE(Timer::Working(h));
    EXPECT_EQ(h->State(), EHandleState::None);
}

TEST_F(TimerTest, WholeSecondTicksReportTheSecondsThatWereLeft) {
    TimeHandle* h = Timer::Start(3);
    h->onSecond.Subscribe(
        [this](TimeHandle& t, int s) { log.push_back(std::to_string(s) + "@" + Num(t.CurrentTime())); });
    h->onEnd.Subscribe([this](TimeHandle&) { log.push_back("end"); });
    for (int i = 0; i < 5; ++i)
        Timer::Update(0.5f);
    // A tick comes when the whole part of the remaining time drops, and reports the old whole
    // part: 3 to 2.5 reports 3, 2.5 to 2 reports nothing, 2 to 1.5 reports 2.
    EXPECT_EQ(log, (Log{"3@2.5", "2@1.5", "1@0.5"}));
    Timer::Update(0.5f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TimerTest, ScaleTimeStretchesElapsedSeconds) {
    TimeHandle* h = Timer::Start(2);
    h->scaleTime = 2;
    Record(h);
    Timer::Update(0.5f);
    EXPECT_FLOAT_EQ(h->CurrentTime(), 1.0f);
    // onUpdate receives the scaled time, 0.5 * 2 = 1, and runs before onSecond.
    EXPECT_EQ(log, (Log{"update1", "second2"}));
}

TEST_F(TimerTest, PausedHandleHoldsAndResumesWhereItWas) {
    TimeHandle* h = Timer::Start(2);
    Record(h);
    Timer::Update(0.5f);
    h->SetPause(true);
    h->SetPause(true); // unchanged: no second notice
    EXPECT_EQ(h->State(), EHandleState::Pause);
    // Far more than the 1.5 seconds left, so the handle would end here if pausing did not hold it.
    Timer::Update(10);
    EXPECT_FLOAT_EQ(h->CurrentTime(), 1.5f);
    h->SetPause(false);
    EXPECT_EQ(h->State(), EHandleState::Run);
    Timer::Update(0.5f);
    EXPECT_EQ(log, (Log{"update0.5", "second2", "paused", "resumed", "update0.5"}));
    EXPECT_FLOAT_EQ(h->CurrentTime(), 1.0f);
}

TEST_F(TimerTest, LoopsCountCyclesThenEnd) {
    TimeHandle* h = Timer::StartByFrame(1);
    h->loopCount = 3;
    Record(h);
    for (int i = 0; i < 4; ++i)
        Timer::Update(0.1f);
    // A loopCount of 3 means three cycles in all: onLoop follows the first two, onEnd replaces it
    // after the third, and the fourth update finds nothing to run.
    EXPECT_EQ(log, (Log{"update1", "loop1", "update1", "loop2", "update1", "end"}));
}

TEST_F(TimerTest, EndlessLoopRunsUntilStopped) {
    TimeHandle* h = Timer::Start(1);
    h->loopCount = -1;
    int loops = 0, ends = 0;
    h->onLoop.Subscribe([&](TimeHandle&, int) { ++loops; });
    h->onEnd.Subscribe([&](TimeHandle&) { ++ends; });
    for (int i = 0; i < 50; ++i)
        Timer::Update(1);
    EXPECT_EQ(loops, 50);
    EXPECT_FLOAT_EQ(h->CurrentTime(), 1.0f);
    h->Stop();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Timer::Working(h));
    h->Stop(); // already pooled: nothing
    EXPECT_EQ(ends, 1);
    // The second Stop must not pool the handle twice, or two later users could share it.
    EXPECT_EQ(Timer::PooledCount(), 1u);
}

TEST_F(TimerTest, IdsCountUpAndAReusedHandleKeepsItsIdAndStartsClean) {
    TimeHandle* a = Timer::Start(1);
    TimeHandle* b = Timer::Start(1);
    EXPECT_EQ(a->Id(), 1);
    EXPECT_EQ(b->Id(), 2);
    // Callback, loop count, scale and pause are all changed so that the checks on the reused
    // handle can show each one was reset.
    a->onEnd.Subscribe([this](TimeHandle&) { log.push_back("old user"); });
    a->loopCount = 5;
    a->scaleTime = 3;
    a->SetPause(true);
    a->Stop();
    TimeHandle* again = Timer::StartByFrame(4);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Id(), 1);
    EXPECT_EQ(again->loopCount, 1);
    EXPECT_EQ(again->scaleTime, 1);
    EXPECT_FALSE(again->Pause());
    EXPECT_TRUE(again->onEnd.Empty());
    // The pool is empty again and b still holds 2, so a new handle is made with the next id.
    EXPECT_EQ(Timer::Start(1)->Id(), 3);
    EXPECT_EQ(log, (Log{"old user"}));
}

TEST_F(TimerTest, HandleEndingMidTickDoesNotSkipTheNextOne) {
    TimeHandle* first = Timer::StartByFrame(1);
    TimeHandle* second = Timer::StartByFrame(2);
    TimeHandle* third = Timer::StartByFrame(2);
    Record(first, "a");
    Record(second, "b");
    Record(third, "c");
    Timer::Update(0.1f);
    EXPECT_EQ(log, (Log{"aupdate1", "aend", "bupdate1", "cupdate1"}));
}

TEST_F(TimerTest, TimerStartedFromAnEndCallbackGetsACleanHandleAndWaitsForTheNextTick) {
    TimeHandle* first = Timer::StartByFrame(1);
    TimeHandle* second = Timer::StartByFrame(2);
    TimeHandle* started = nullptr;
    first->onEnd.Subscribe([&](TimeHandle&) {
        started = Timer::StartByFrame(2);
        Record(started, "new");
    });
    Record(second, "b");
    Timer::Update(0.1f);
    ASSERT_NE(started, nullptr);
    // The ended handle is not yet in the pool while its own onEnd runs; reusing it there would mix
    // the new timer with the one still finishing.
    EXPECT_NE(started, first);
    EXPECT_EQ(log, (Log{"bupdate1"}))
        << "the handle after the ended one is still updated, the new one is not";
    log.clear();
    Timer::Update(0.1f);
    EXPECT_EQ(log, (Log{"bupdate1", "bend", "newupdate1"}));
    log.clear();
    Timer::Update(0.1f);
    EXPECT_EQ(log, (Log{"newupdate1", "newend"}));
}

TEST_F(TimerTest, HandleStoppedOrReusedByAnEarlierCallbackIsNotAdvancedInThatTick) {
    TimeHandle* first = Timer::StartByFrame(3);
    TimeHandle* victim = Timer::StartByFrame(3);
    TimeHandle* reused = nullptr;
    first->onUpdate.Subscribe([&](TimeHandle&, float) {
        victim->Stop();
        reused = Timer::StartByFrame(2); // the pool hands the stopped handle straight out again
    });
    Timer::Update(0.1f);
    ASSERT_EQ(reused, victim);
    // Still the full 2 frames: the tick in progress must not advance the handle for its new user,
    // although the same pointer was due in that tick.
    EXPECT_FLOAT_EQ(reused->CurrentTime(), 2.0f);
}

TEST_F(TimerTest, HandleRestartedFromItsOwnEndKeepsRunning) {
    TimeHandle* h = Timer::StartByFrame(1);
    int ends = 0;
    h->onEnd.Subscribe([&](TimeHandle& t) {
        // Restarts on the first end only, so the second update can finish the handle for good.
        if (++ends == 1)
            t.StartByFrame(1);
    });
    Timer::Update(0.1f);
    EXPECT_TRUE(Timer::Working(h));
    Timer::Update(0.1f);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(Timer::Working(h));
}

TEST_F(TimerTest, StopFromInsideAnUpdateEndsOnce) {
    TimeHandle* h = Timer::Start(1);
    h->onUpdate.Subscribe([](TimeHandle& t, float) { t.Stop(); });
    int ends = 0;
    h->onEnd.Subscribe([&](TimeHandle&) { ++ends; });
    // 5 seconds would also run out the 1-second countdown, so the stop and the expiry meet in one
    // tick and must yield a single onEnd and a single pooled handle.
    Timer::Update(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Timer::PooledCount(), 1u);
    EXPECT_EQ(Timer::WorkingCount(), 0u);
}

TEST_F(TimerTest, AddTimeLengthensTheCountdown) {
    TimeHandle* h = Timer::Start(1);
    // With true, both the total and the remaining time grow; with false, just the total does.
    h->AddTime(2, true);
    EXPECT_FLOAT_EQ(h->Time(), 3);
    EXPECT_FLOAT_EQ(h->CurrentTime(), 3);
    h->AddTime(1, false);
    EXPECT_FLOAT_EQ(h->Time(), 4);
    EXPECT_FLOAT_EQ(h->CurrentTime(), 3);
    // Leaves 3 - 2.5 = 0.5 seconds, where the original 1 second would have run out.
    Timer::Update(2.5f);
    EXPECT_TRUE(Timer::Working(h));
}

TEST_F(TimerTest, RecoverPoolsWithoutEndingAndClears) {
    TimeHandle* h = Timer::Start(5);
    int ends = 0;
    h->onEnd.Subscribe([&](TimeHandle&) { ++ends; });
    Timer::Recover(h);
    EXPECT_FALSE(Timer::Working(h));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(h->onEnd.Empty());
    EXPECT_EQ(Timer::Get(), h);
}

TEST_F(TimerTest, TimeTexts) {
    struct Case {
        float left;
        std::string hhmmss, mmss;
    };
    // Fields are not zero-padded and fractions are cut off: 3725 is 1 * 3600 + 2 * 60 + 5, or 62
    // minutes and 5 seconds, and 59.9 shows 59. Negative time shows as zero.
    const std::vector<Case> cases = {
        {3725, "1:2:5", "62:5"}, {125, "0:2:5", "2:5"}, {59.9f, "0:0:59", "0:59"}, {-0.5f, "0:0:0", "0:0"}};
    for (const auto& c : cases) {
        TimeHandle* h = Timer::Start(c.left);
        EXPECT_EQ(h->ToHHMMSS(":"), c.hhmmss) << c.left;
        EXPECT_EQ(h->ToMMSS(":"), c.mmss) << c.left;
    }
    TimeHandle* frames = Timer::StartByFrame(10);
    // Frame counts have no clock form, so a dash stands in each field.
    EXPECT_EQ(frames->ToHHMMSS("."), "-.-.-");
    EXPECT_EQ(frames->ToMMSS(":"), "-:-");
}

/*
 * Starts coroutines on a behaviour and steps the world to see on which frame each wait resumes and
 * what stops a routine for good. A routine runs inside StartCoroutine up to its first wait, and
 * after that it is resumed by world steps. Most routines here report by writing to a log or
 * counter that belongs to the test and is held by reference, so those variables must live as long
 * as the routine's frame does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Adds nothing to Behaviour; it is there to own routines.
class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because members are initialised in order and Create needs a current
    // world.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;

    // Steps until the frame count reaches n.
    void StepTo(uint64_t frame) {
        // Does nothing if the frame has already been reached.
        while (Time::frameCount() < frame)
            world.Step(World::kFixedStep);
    }
};

// A coroutine frame copies seconds but keeps log as a reference, so the vector has to outlive the
// routine.
Routine Waits(std::vector<std::string>& log, float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    log.push_back("after@" + std::to_string(Time::frameCount()));
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-begin");
    co_await NextFrame{};
    log.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-begin");
    // Awaiting a routine runs it as a child; this one continues only once the child has finished.
    co_await Inner(log);
    log.push_back("outer-end");
}

Routine EndOfFrameTwice(std::vector<std::string>& log) {
    co_await WaitForEndOfFrame{};
    log.push_back("eof@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    log.push_back("eof@" + std::to_string(Time::frameCount()));
}

Routine Realtime(std::vector<std::string>& log) {
    co_await WaitForSecondsRealtime{0.1f};
    log.push_back("real");
}

// Counts before it waits, so starting it gives 1 and each resume adds 1. It can only be ended from
// outside.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

} // namespace

TEST_F(RoutineTest, RunsAtOnceUntilFirstWait) {
    host->StartCoroutine(Waits(log, 0.1f));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    // 0.1 s at 1/60 s is six frames.
    StepTo(5);
    EXPECT_EQ(log.size(), 1u);
    StepTo(6);
    EXPECT_EQ(log.back(), "after@6");
}

TEST_F(RoutineTest, ZeroSecondWaitResumesNextFrame) {
    // A wait of zero seconds still gives up control; it does not fall through within the starting
    // call.
    host->StartCoroutine(Waits(log, 0));
    EXPECT_EQ(log.size(), 1u);
    world.Step(World::kFixedStep);
    EXPECT_EQ(log.back(), "after@1");
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenDone) {
    host->StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One step finishes the child and resumes the parent in the same frame, which leaves neither
    // in the scheduler.
    world.Step(World::kFixedStep);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrame) {
    host->StartCoroutine(EndOfFrameTwice(log));
    world.Step(World::kFixedStep);
    // The second wait begins at the end of frame 1 and must last until the end of frame 2, not be
    // met at once.
    world.Step(World::kFixedStep);
    EXPECT_EQ(log, (std::vector<std::string>{"eof@1", "eof@2"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    Time::SetTimeScale(0);
    host->StartCoroutine(Waits(log, 0.05f));
    host->StartCoroutine(Realtime(log));
    // Twenty frames are a third of a second of unscaled time: enough for the 0.1 second real wait,
    // while the scaled one has not moved at all.
    for (int i = 0; i < 20; ++i)
        world.Step(World::kFixedStep);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // Four frames are about 0.067 seconds of scaled time, more than the 0.05 still owed.
    for (int i = 0; i < 4; ++i)
        world.Step(World::kFixedStep);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, StoppedWithItsOwnerAndByHandle) {
    int ticks = 0, other = 0;
    host->StartCoroutine(Forever(ticks));
    auto* second = GameObject::Create("second")->AddComponent<Host>();
    RoutineHandle h = second->StartCoroutine(Forever(other));
    world.Step(World::kFixedStep);
    EXPECT_EQ(ticks, 2);
    world.Destroy(host->gameObject());
    world.Step(World::kFixedStep);
    // Read after the step that carries out the deferred destruction, so the check does not depend
    // on whether the routine ran during that step.
    int afterDestroy = ticks;
    second->StopCoroutine(h);
    int otherAfterStop = other;
    world.Step(World::kFixedStep);
    world.Step(World::kFixedStep);
    EXPECT_EQ(ticks, afterDestroy);
    EXPECT_EQ(other, otherAfterStop);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    int ticks = 0;
    host->StartCoroutine(Forever(ticks));
    host->SetEnabled(false);
    world.Step(World::kFixedStep);
    // One from the start and one from the step: a disabled behaviour still has its routines
    // resumed.
    EXPECT_EQ(ticks, 2);
    host->gameObject()->SetActive(false);
    world.Step(World::kFixedStep);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(host->StartCoroutine(Forever(ticks))) << "an inactive object cannot start a routine";
}

namespace {

// Sets its flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Written to when the frame goes, so what it points to must outlive the routine.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

Routine GuardedForever(int& ticks, bool& destroyed) {
    // The loop never exits, so this guard is destroyed only when the coroutine frame is.
    FrameGuard guard{&destroyed};
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

// Each resume stops the routine named by target (another one, or itself).
Routine Stopper(RoutineScheduler& scheduler, RoutineHandle& target, int& ticks) {
    for (;;) {
        ++ticks;
        // Read through the reference on each pass, so a test can choose the target after the
        // routine has started. The first pass runs inside StartCoroutine, when the handle may name
        // nothing yet; that stop does nothing.
        scheduler.Stop(target);
        co_await NextFrame{};
    }
}

} // namespace

TEST_F(RoutineTest, StopDestroysTheFrameAtOnceAndOnlyTheNamedRoutine) {
    // Sized up front and never grown, so the references that the routines hold to its elements
    // stay valid.
    std::vector<int> ticks(200, 0);
    std::vector<RoutineHandle> handles;
    // A plain array, since the elements of a vector<bool> cannot be bound to bool&.
    bool destroyed[200] = {};
    for (int i = 0; i < 200; ++i)
        handles.push_back(host->StartCoroutine(GuardedForever(ticks[i], destroyed[i])));
    for (int i = 0; i < 200; i += 2)
        host->StopCoroutine(handles[i]);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(destroyed[i], i % 2 == 0) << i;
        EXPECT_EQ(world.routines().IsRunning(handles[i]), i % 2 == 1) << i;
    }
    EXPECT_EQ(world.routines().Count(), 100u);
    world.Step(World::kFixedStep);
    world.Step(World::kFixedStep);
    // Stopped routines keep the 1 from their start; the others have that plus two steps.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ticks[i], i % 2 == 0 ? 1 : 3) << i;
    // Stopping again, or a handle that never existed, changes nothing.
    host->StopCoroutine(handles[0]);
    host->StopCoroutine(RoutineHandle{999999});
    EXPECT_EQ(world.routines().Count(), 100u);
    // The fixture's world outlives this body. Frames left running until then would have their
    // guards write to locals that are gone.
    world.routines().StopAll(); // before the counters above go
}

TEST_F(RoutineTest, RoutinesStoppedDuringThePhaseDoNotResumeInIt) {
    int laterTicks = 0, earlierTicks = 0, stopperTicks = 0, selfTicks = 0;
    bool laterDestroyed = false, earlierDestroyed = false;
    // Routines resume in the order they were started, here earlier, stopper, later, self. The
    // expected counts depend on that order.
    RoutineHandle earlier = host->StartCoroutine(GuardedForever(earlierTicks, earlierDestroyed));
    RoutineHandle target;
    host->StartCoroutine(Stopper(world.routines(), target, stopperTicks));
    RoutineHandle later = host->StartCoroutine(GuardedForever(laterTicks, laterDestroyed));
    RoutineHandle self;
    // The assignment happens after the first pass has run, so that pass still sees an empty
    // handle. On the next resume the handle names the routine itself, and its count ends at 2.
    self = host->StartCoroutine(Stopper(world.routines(), self, selfTicks)); // stops itself when next resumed

    // The next resume of the stopper stops the routine after it in the list before it runs.
    target = later;
    world.Step(World::kFixedStep);
    EXPECT_EQ(laterTicks, 1);
    EXPECT_TRUE(laterDestroyed);
    EXPECT_EQ(earlierTicks, 2);
    EXPECT_EQ(selfTicks, 2);
    EXPECT_FALSE(world.routines().IsRunning(self));

    // One that already ran this frame stops from the next one on.
    target = earlier;
    // The earlier routine has its turn first and reaches 3; only then does the stopper end it.
    world.Step(World::kFixedStep);
    EXPECT_EQ(earlierTicks, 3);
    EXPECT_TRUE(earlierDestroyed);
    world.Step(World::kFixedStep);
    EXPECT_EQ(earlierTicks, 3);
    // One from the start and three from the steps; the stopper is the only routine left.
    EXPECT_EQ(stopperTicks, 4);
    EXPECT_EQ(selfTicks, 2);
    EXPECT_EQ(world.routines().Count(), 1u);
    world.routines().StopAll(); // before the counters above go
}

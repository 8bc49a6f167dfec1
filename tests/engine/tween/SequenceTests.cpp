/*
 * Checks how a sequence places tweens and callbacks on one timeline and plays them as the world is
 * stepped. Most tests advance in frames of a quarter second, which a float holds exactly, so
 * positions can be worked out by hand. Callbacks write their label and frame number into a log,
 * which shows both order and time. The tests then cover loops, pausing, destroyed targets, early
 * ends, refused calls and nesting.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    // Members are initialised in the order written: the world must exist before the object is
    // created, and t is read from go.
    World world;
    GameObject* go = GameObject::Create("frame");
    Transform* t = go->transform();
    std::vector<std::string> log;

    // Steps of a quarter second; frame n ends at n/4 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(0.25f);
    }
    // Returns a callback that adds "what@frame" to the log. The frame is read when the callback
    // runs, not when it is made, and the callback holds a pointer to this fixture.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};

} // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandAtTheirTimes) {
    // 0..1 move x to 4; joined 0..0.5 scale to 2; interval to 1.5; callback at 1.5; 1.5..2.5 move x to 8;
    // a callback inserted at 0.25 and one at the very start.
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(t, 4, 1).SetEase(Ease::Linear))
                     .Join(Tween::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
                     .AppendInterval(0.5f)
                     .AppendCallback(Note("mid"))
                     .Append(Tween::LocalMoveX(t, 8, 1).SetEase(Ease::Linear))
                     .InsertCallback(0.25f, Note("inserted"))
                     .InsertCallback(0, Note("begin"))
                     .OnComplete(Note("done"));
    // 1 for the first move, 0.5 for the interval and 1 for the second move. The joined scale runs
    // beside the first move and adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inserted@1", "begin@1"}));
    // At 0.25 s the move is a quarter done, 0 to 4 giving 1, and the half-second scale is half
    // done, 1 to 2 giving 1.5.
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.5f);
    Frames(3); // 1.0 s
    EXPECT_FLOAT_EQ(t->localPosition().x, 4);
    EXPECT_FLOAT_EQ(t->localScale().x, 2);
    Frames(1); // 1.25 s: inside the interval
    EXPECT_FLOAT_EQ(t->localPosition().x, 4);
    EXPECT_EQ(log.size(), 2u);
    Frames(1); // 1.5 s
    EXPECT_EQ(log.back(), "mid@6");
    Frames(2); // 2.0 s: the second move starts from where the first ended
    // Half of the way from 4 to 8. A start value taken when the tween was created, when x was 0,
    // would give 4 instead.
    EXPECT_FLOAT_EQ(t->localPosition().x, 6);
    Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 8);
    EXPECT_EQ(log.back(), "done@10");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, BigStepFiresEveryPassedCallbackOnceInOrder) {
    Sequence::Create()
        .InsertCallback(0.5f, Note("a"))
        .InsertCallback(1.0f, Note("b"))
        .Append(Tween::LocalMoveX(t, 3, 1).SetEase(Ease::Linear))
        .AppendCallback(Note("c"));
    // A single step goes far past the end, so all three callbacks fall due in frame 1 and must
    // still run in timeline order.
    world.Step(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
    EXPECT_FLOAT_EQ(t->localPosition().x, 3);
    Frames(4);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SequenceTest, DelayOfANestedTweenShiftsItOnTheTimeline) {
    Sequence s =
        Sequence::Create().Append(Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
    // The delay counts towards the length: 0.5 of waiting plus 0.5 of moving.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0);
    Frames(1);
    // At 0.75 s the move has run for 0.25 of its 0.5 seconds, so it is half way.
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndRefireCallbacks) {
    int starts = 0;
    Sequence s = Sequence::Create()
                     .AppendCallback([&] { ++starts; })
                     .Append(Tween::LocalMoveX(t, 2, 1).SetEase(Ease::Linear))
                     .SetLoops(3);
    Frames(5); // 1.25 s: second pass, a quarter in
    EXPECT_EQ(starts, 2);
    // The second pass starts again from x = 0, not from the 2 where the first ended, so a quarter
    // of it gives 0.5.
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
    Frames(7); // 3.0 s
    EXPECT_EQ(starts, 3);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    EXPECT_FALSE(s.IsActive());
}

// The way back plays the tweens in reverse order: y returns to 0 first while x waits at 2, and
// only then does x return. Two passes of 2 s take 16 frames.
TEST_F(SequenceTest, YoyoSequencePlaysBackThroughItsTweens) {
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(t, 2, 1).SetEase(Ease::Linear))
                     .Append(Tween::LocalMoveY(t, 2, 1).SetEase(Ease::Linear))
                     .SetLoops(2, LoopType::Yoyo);
    Frames(8); // end of the forward pass
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    EXPECT_FLOAT_EQ(t->localPosition().y, 2);
    Frames(2); // 2.5 s: half way back along y
    EXPECT_FLOAT_EQ(t->localPosition().y, 1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    Frames(6);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, UnscaledSequenceAppearsWhileThePauseHoldsTime) {
    // With the time scale at 0, scaled time stands still; SetUpdate(true) makes the sequence run
    // on unscaled time instead.
    Time::SetTimeScale(0);
    t->SetLocalScale({0, 0, 1});
    Sequence s = Sequence::Create()
                     .AppendInterval(0)
                     .Append(Tween::Scale(t, Vector3{1, 1, 1}, 0.5f).SetEase(Ease::OutBack))
                     .SetUpdate(true);
    Frames(1);
    EXPECT_GT(t->localScale().x, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(t->localScale().x, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequenceStopsWhenAnObjectOfOneOfItsTweensIsDestroyed) {
    Sequence s = Sequence::Create()
                     .Append(Tween::LocalMoveX(t, 2, 1))
                     .InsertCallback(0.75f, Note("after")) // due in the frame that finds the object gone
                     .OnComplete(Note("done"))
                     .OnKill(Note("killed"));
    Frames(1);
    world.Destroy(go); // removed at the end of frame 2
    Frames(8);
    // By frame 3 the callback at 0.75 s is due, but the target is already gone. The sequence must
    // be killed before it runs further, so neither "after" nor "done" appears.
    EXPECT_EQ(log, (std::vector<std::string>{"killed@3"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillAndCompleteOfASequence) {
    Sequence a = Sequence::Create()
                     .Append(Tween::LocalMoveX(t, 2, 1).SetEase(Ease::Linear))
                     .AppendCallback(Note("a-end"))
                     .OnComplete(Note("a-done"));
    Frames(1);
    // Complete jumps to the end within the call: the callbacks that were still ahead run at once,
    // which is why they are logged in frame 1, and OnComplete follows them.
    a.Complete();
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a-end@1", "a-done@1"}));

    log.clear();
    Sequence b = Sequence::Create()
                     .Append(Tween::LocalMoveX(t, 0, 1).SetEase(Ease::Linear))
                     .AppendCallback(Note("b-end"))
                     .OnComplete(Note("b-done"));
    Frames(2);
    b.Kill();
    Frames(4);
    // Kill stops where it is: after 0.5 s the move from 2 to 0 has reached 1, and no callbacks
    // run.
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    EXPECT_TRUE(log.empty());
}

// A tween can belong to one sequence only, a sequence cannot contain itself, and neither a playing
// sequence nor a tween that has already started can be rearranged.
TEST_F(SequenceTest, MisuseIsRefused) {
    Tween move = Tween::LocalMoveX(t, 1, 1);
    Sequence first = Sequence::Create().Append(move);
    EXPECT_THROW(Sequence::Create().Append(move), std::logic_error);
    EXPECT_THROW(first.Append(first), std::logic_error);
    Frames(1);
    EXPECT_THROW(first.AppendInterval(1), std::logic_error);
    Tween started = Tween::LocalMoveY(t, 1, 1);
    Frames(1);
    EXPECT_THROW(Sequence::Create().Append(started), std::logic_error);
}

TEST_F(SequenceTest, NestedSequenceAndTweenCallbacksFire) {
    int inner = 0;
    Sequence child = Sequence::Create().Append(
        Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("move-done")));
    child.AppendCallback([&] { ++inner; });
    // The child takes 0.5 s and starts after a 0.5 s interval, so its end and the outer end both
    // fall at 1.0 s, frame 4. The inner callbacks must run before the outer one.
    Sequence::Create().AppendInterval(0.5f).Append(child).AppendCallback(Note("outer-end"));
    Frames(4);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"move-done@4", "outer-end@4"}));
}

/*
 * Steps a world and checks how an Animator moves through states, fades, clip events, triggers and
 * state hooks. The fixture holds one object with an EventLog and an Animator, and Frames advances
 * it by 0.1 s a step unless told otherwise, so expected times can be counted in frames. Tests use
 * the controller named "Animators/Sample" or parse a small JSON one in place. The last two tests
 * need no world and look only at what AnimatorController::Parse accepts and builds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Receives clip events the way a unit's animation adapter does.
class EventLog : public Behaviour {
public:
    std::vector<std::string> events;
    bool OnMessage(const std::string& method, const std::string& arg) override {
        // An entry reads method:argument@frame, so a test can check the frame on which an event
        // fired as well as its order.
        events.push_back(method + ":" + arg + "@" + std::to_string(Time::frameCount()));
        return true;
    }
};

// Counts a state's hooks.
class Hooks : public StateMachineBehaviour {
public:
    // The counts belong to the hook object, not to a state visit, so they add up over the whole
    // test.
    int enters = 0, updates = 0, exits = 0;
    std::string lastEntered;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        ++enters;
        lastEntered = s.fullPath;
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in this order, and the order matters: the object is created in the
    // world, and both components are added to the object.
    World world;
    GameObject* go = GameObject::Create("unit");
    EventLog* log = go->AddComponent<EventLog>();
    Animator* anim = MakeAnimator();

    Animator* MakeAnimator() {
        auto* a = go->AddComponent<Animator>();
        a->controller = "Animators/Sample"; // set after creation, as a template sets its fields
        return a;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            world.Step(dt);
    }
    // Reads layer 0 at once, without a step, so it also shows what Play or CrossFade changed
    // immediately.
    AnimatorStateInfo Current() { return anim->GetCurrentAnimatorStateInfo(0); }
};

std::shared_ptr<const AnimatorController> Inline(const std::string& json) {
    return AnimatorController::Parse(json, "inline");
}

} // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateWithNamesTagsAndHashes) {
    const AnimatorStateInfo s = Current();
    EXPECT_TRUE(s.IsName("Idle"));
    EXPECT_TRUE(s.IsName("Base Layer.Idle"));
    EXPECT_FALSE(s.IsName("Run"));
    EXPECT_TRUE(s.IsTag("Idle"));
    // The quick checks answer as the state info does.
    EXPECT_TRUE(anim->CurrentStateIs(0, "Idle"));
    // A state answers to its short name and to its full path, but the layer's name alone is not a
    // match.
    EXPECT_TRUE(anim->CurrentStateIs(0, "Base Layer.Idle"));
    EXPECT_FALSE(anim->CurrentStateIs(0, "Run"));
    EXPECT_FALSE(anim->CurrentStateIs(0, "Base Layer"));
    EXPECT_TRUE(anim->CurrentStateHasTag(0, "Idle"));
    EXPECT_FALSE(anim->CurrentStateHasTag(0, "Run"));
    // A layer index above or below the valid range answers false instead of failing.
    EXPECT_FALSE(anim->CurrentStateIs(1, "Idle")) << "no such layer";
    EXPECT_FALSE(anim->CurrentStateHasTag(-1, "Idle"));
    EXPECT_EQ(s.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_EQ(s.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Run"));
    EXPECT_EQ(anim->layerCount(), 1);
    EXPECT_EQ(anim->GetLayerIndex("Base Layer"), 0);
}

TEST_F(AnimatorTest, IntParameterDrivesCrossFadedTransitions) {
    anim->SetInteger("State", 2);
    // The first frame only starts the fade and the second one finishes it. In between, Idle is the
    // current state and Run the next.
    Frames(1);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Idle")) << "the source stays current during the fade";
    EXPECT_TRUE(anim->CurrentStateIs(0, "Idle"));
    EXPECT_FALSE(anim->CurrentStateIs(0, "Run"));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("Run"));
    Frames(1);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Run"));
    EXPECT_TRUE(anim->CurrentStateIs(0, "Run"));
    anim->SetInteger("State", 0); // Less than 1
    Frames(2);
    EXPECT_TRUE(Current().IsName("Idle"));
}

// Transitions are not looked at again while nothing they read has changed; a state entered by Play or a
// parameter set after quiet frames must still be seen on the next update.
TEST_F(AnimatorTest, AfterQuietFramesAPlayOrAChangedParameterStillStartsTransitions) {
    Frames(3);
    EXPECT_TRUE(Current().IsName("Idle"));
    anim->Play("Run"); // Run goes back to Idle while State < 1, and State has not changed
    Frames(1);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("Idle"));
    // One frame has started the fade back to Idle; these let it finish, and then leave the
    // animator quiet again.
    Frames(3);
    EXPECT_TRUE(Current().IsName("Idle"));
    anim->SetInteger("State", 0); // the same value: still nothing to do
    Frames(2);
    EXPECT_TRUE(Current().IsName("Idle"));
    EXPECT_FALSE(anim->IsInTransition(0));
    anim->SetInteger("State", 3);
    // One frame is enough to make Attack current, because this transition has no fade, unlike the
    // one to Run.
    Frames(1);
    EXPECT_TRUE(Current().IsName("Attack"));
}

TEST_F(AnimatorTest, ExitTimeEndsTheAttackAndBoolConditionsStartTheNext) {
    anim->SetBool("AtkIdle", true);
    anim->SetInteger("State", 3);
    Frames(1); // straight into Attack
    EXPECT_TRUE(Current().IsName("Attack"));
    Frames(5); // 0.5 of the 0.6 s clip
    EXPECT_TRUE(Current().IsName("Attack"));
    Frames(1); // the clip reaches its end: exit time 1
    EXPECT_TRUE(Current().IsName("AttackIdle"));
    // Frame 1 enters Attack at time 0, so frame 4 stands at 0.3 s, where the event lies, and frame
    // 7 reaches the clip's end at 0.6 s. The five held frames end at 12, frame 13 enters Attack
    // again, and the same 0.3 s later gives the second event at frame 16.
    EXPECT_EQ(log->events, (std::vector<std::string>{"FrameCallback:Attack@4"}));
    Frames(5);
    EXPECT_TRUE(Current().IsName("AttackIdle")) << "held while AtkIdle is true";
    anim->SetBool("AtkIdle", false);
    Frames(1);
    EXPECT_TRUE(Current().IsName("Attack"));
    Frames(3);
    EXPECT_EQ(log->events.back(), "FrameCallback:Attack@16");
    EXPECT_EQ(log->events.size(), 2u);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItStarts) {
    // A leaves for B only on the trigger, and B returns by exit time alone. No fade is given on
    // either, so each change completes within its frame.
    anim->SetController(Inline(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "A", "clip": {"length": 1, "loop": true},
         "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
        {"name": "B", "clip": {"length": 0.2},
         "transitions": [{"to": "A", "hasExitTime": true, "exitTime": 1}]}]}]})"));
    anim->SetTrigger("Go");
    // GetBool also reads a trigger, answering true while it is set and not yet used.
    EXPECT_TRUE(anim->GetBool("Go"));
    Frames(1);
    EXPECT_TRUE(Current().IsName("B"));
    EXPECT_FALSE(anim->GetBool("Go"));
    // B's clip lasts 0.2 s, so two frames of 0.1 s bring it to exit time 1.
    Frames(2);
    EXPECT_TRUE(Current().IsName("A"));
    Frames(5);
    EXPECT_TRUE(Current().IsName("A")) << "a used trigger does not fire again";

    anim->SetTrigger("Go");
    // Withdrawn before any frame has looked at it, so A never sees the trigger.
    anim->ResetTrigger("Go");
    Frames(2);
    EXPECT_TRUE(Current().IsName("A"));
}

TEST_F(AnimatorTest, AnyStateTriggersReachTheirStateOnceAndNotItselfAgain) {
    auto hooks = std::make_shared<Hooks>();
    // The hook is attached before the trigger is set, so that the very first entry is counted.
    ASSERT_TRUE(anim->AddStateBehaviour("Win", hooks));
    anim->SetTrigger("Win");
    Frames(1);
    EXPECT_TRUE(Current().IsName("Win"));
    anim->SetTrigger("Win");
    Frames(3);
    EXPECT_EQ(hooks->enters, 1) << "no transition from Win to Win";
    EXPECT_TRUE(anim->GetBool("Win")) << "the unused trigger waits";
    // Left set, the waiting trigger could start a transition to Win again once another state is
    // current.
    anim->ResetTrigger("Win");
    anim->SetTrigger("Die");
    Frames(1);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("Die"));
    Frames(1);
    EXPECT_TRUE(Current().IsName("Die"));
    // The exit is counted once the fade to Die has ended, not when it began.
    EXPECT_EQ(hooks->exits, 1);
}

TEST_F(AnimatorTest, LoopingClipEventsFireOncePerPassAtTheirFrame) {
    anim->SetInteger("State", 2); // keeps Run playing
    anim->Play("Run");
    Frames(24); // 2.4 s of a 0.8 s clip with its event at 0.4 s
    // The event lies at 0.4 s in each pass of 0.8 s, so it is due at 0.4, 1.2 and 2.0 s, which are
    // frames 4, 12 and 20. The run stops at 2.4 s, the end of the third pass.
    EXPECT_EQ(log->events, (std::vector<std::string>{"FrameCallback:step@4", "FrameCallback:step@12",
                                                     "FrameCallback:step@20"}));
}

TEST_F(AnimatorTest, BigStepFiresEveryPassedEventOnce) {
    anim->SetInteger("State", 2);
    anim->Play("Run");
    world.Step(2.0f); // 2.5 passes: events at 0.4, 1.2 and 2.0 s
    EXPECT_EQ(log->events.size(), 3u);
    world.Step(0.6f); // to 2.6 s: none
    EXPECT_EQ(log->events.size(), 3u);
    world.Step(0.2f); // 2.8 s
    // The next event is due at 3 x 0.8 + 0.4 = 2.8 s. A step that lands on an event's time fires
    // it, and the following step must not repeat it.
    EXPECT_EQ(log->events.size(), 4u);
    // The normalized time keeps counting whole passes instead of wrapping at 1: 2.8 s over 0.8 s
    // is 3.5.
    EXPECT_NEAR(Current().normalizedTime, 3.5f, 1e-4f);

    // A clip that does not loop fires its end event once, even when one step runs far past it, and leaves
    // by its exit time in the same step.
    log->events.clear();
    // With State back at 0 nothing pulls the animator on to Run once it has returned to Idle.
    anim->SetInteger("State", 0);
    anim->Play("Base Layer.Other.Other0");
    world.Step(5.0f);
    // The 4 is the fourth Step of this test; the frame number counts steps, whatever their length.
    EXPECT_EQ(log->events, (std::vector<std::string>{"FrameCallback:other0@4"}));
    EXPECT_TRUE(Current().IsName("Idle"));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndEvents) {
    anim->SetInteger("State", 2);
    anim->Play("Run");
    anim->SetFloat("RunSpeed", 2); // the state's speed parameter
    // Two frames of 0.1 s at double speed advance the clip by 0.4 s, just enough to reach its
    // event.
    Frames(2);
    EXPECT_EQ(log->events.size(), 1u);
    anim->SetFloat("RunSpeed", 1);
    // A negative speed is held at 0, which freezes the clip: ten more frames move neither its time
    // nor its events.
    anim->SetSpeed(-1);
    EXPECT_FLOAT_EQ(anim->speed(), 0);
    const float before = Current().normalizedTime;
    Frames(10);
    EXPECT_FLOAT_EQ(Current().normalizedTime, before);
    EXPECT_EQ(log->events.size(), 1u);
}

TEST_F(AnimatorTest, PlayByFullPathLayerPathShortNameOrHash) {
    struct Case {
        std::string request;
        std::string fullPath;
        std::string tag;
    };
    const std::vector<Case> cases = {
        {"Base Layer.Rigid.EntryState", "Base Layer.Rigid.EntryState", "Rigid"},
        {"Rigid.Sleep", "Base Layer.Rigid.Sleep", "Rigid"},
        {"Stagger", "Base Layer.Rigid.Stagger", "Rigid"},
        {"Base Layer.Run", "Base Layer.Run", ""},
    };
    for (const auto& c : cases) {
        // Layer 0, from the start of the clip. The state is current as soon as Play returns, so no
        // frame is stepped here.
        anim->Play(c.request, 0, 0);
        const AnimatorStateInfo s = Current();
        EXPECT_EQ(s.fullPath, c.fullPath) << c.request;
        EXPECT_TRUE(s.IsName(c.fullPath)) << c.request;
        // Only the Rigid tag is compared; the empty tag of the Run case just means that it must
        // not carry it.
        EXPECT_EQ(s.IsTag("Rigid"), c.tag == "Rigid") << c.request;
    }
    anim->Play(Animator::StringToHash("Base Layer.Win"));
    EXPECT_TRUE(Current().IsName("Win"));
    anim->Play("No Such State");
    EXPECT_TRUE(Current().IsName("Win")) << "an unknown state changes nothing";

    anim->Play("Idle", 0, 0.5f);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.5f);
    Frames(2);
    anim->Play("Idle"); // already playing: carries on
    // Idle's clip lasts 1 s, so 0.5 plus two frames of 0.1 s gives 0.7. A restart by the second
    // Play would have put it back to 0.
    EXPECT_NEAR(Current().normalizedTime, 0.7f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeReportsTransitionAndStaggerRunsThroughTheRigidMachine) {
    // Run falls back to Idle while State is below 1, so this value keeps it playing after the
    // fade.
    anim->SetInteger("State", 2);
    anim->CrossFade("Run", 0.25f);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Idle"));
    // A fade of 0.25 is still under way at 0.2 after two frames and over at 0.3 after the third.
    Frames(2);
    EXPECT_TRUE(anim->IsInTransition(0));
    Frames(1);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Run"));

    anim->SetInteger("RigidEnum", 1);
    anim->CrossFade("Base Layer.Rigid.EntryState", 0);
    // A fade of 0 makes the target current at once, with no transition to wait for.
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(Current().IsName("EntryState"));
    Frames(1);
    // EntryState moves on in a single frame, with RigidEnum at 1 choosing Stagger.
    EXPECT_TRUE(Current().IsName("Stagger"));
    Frames(5); // the 0.5 s stagger ends and fades back to Idle
    EXPECT_TRUE(anim->IsInTransition(0));
    Frames(1);
    EXPECT_TRUE(Current().IsTag("Idle"));
}

TEST_F(AnimatorTest, StateBehavioursSeeEnterUpdateAndExit) {
    auto hooks = std::make_shared<Hooks>();
    ASSERT_TRUE(anim->AddStateBehaviour("Base Layer.Run", hooks));
    EXPECT_FALSE(anim->AddStateBehaviour("Nowhere", hooks));
    anim->SetInteger("State", 2);
    Frames(1); // fade into Run begins: its entry runs now
    EXPECT_EQ(hooks->enters, 1);
    EXPECT_EQ(hooks->lastEntered, "Base Layer.Run");
    Frames(4);
    // All five frames count, including the first, when Run was still only the target of the fade.
    EXPECT_EQ(hooks->updates, 5);
    anim->SetInteger("State", 0);
    Frames(1);
    EXPECT_EQ(hooks->exits, 0) << "exit comes when the fade away ends";
    Frames(1);
    EXPECT_EQ(hooks->exits, 1);
    // The lookup by type returns the very object that was attached, not a copy.
    EXPECT_EQ(anim->GetBehaviour<Hooks>(), hooks.get());
}

// Counts entries only, and says it leaves the update hook alone.
class EntryOnly : public StateMachineBehaviour {
public:
    // Makes UsesStateUpdate answer false, which suits this class because it overrides only the
    // entry hook.
    EntryOnly() { SkipsStateUpdate(this); }
    int enters = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++enters; }
};

TEST_F(AnimatorTest, ABehaviourThatSkipsTheUpdateHookLeavesItToTheOthersOnItsState) {
    auto skipping = std::make_shared<EntryOnly>();
    auto hooks = std::make_shared<Hooks>();
    ASSERT_TRUE(anim->AddStateBehaviour("Base Layer.Run", skipping));
    ASSERT_TRUE(anim->AddStateBehaviour("Base Layer.Run", hooks));
    EXPECT_TRUE(hooks->UsesStateUpdate());
    EXPECT_FALSE(skipping->UsesStateUpdate());
    anim->SetInteger("State", 2);
    Frames(5);
    EXPECT_EQ(skipping->enters, 1);
    EXPECT_EQ(hooks->enters, 1);
    // One state carries both behaviours, so the wish of one to skip updates must not silence the
    // other: Hooks still sees one update for each of the five frames.
    EXPECT_EQ(hooks->updates, 5);
}

TEST_F(AnimatorTest, RegisteredBehaviourNamedInTheControllerDrivesParameters) {
    // Like the attack pause: raises a flag on entry.
    class RaiseFlag : public StateMachineBehaviour {
    public:
        void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetBool("Hold", true); }
    };
    // The factory is registered under the name listed in the controller's "behaviours", before
    // that controller is parsed and set.
    StateMachineBehaviour::Register("RaiseFlag", [] { return std::make_unique<RaiseFlag>(); });
    anim->SetController(Inline(R"({
      "parameters": [{"name": "Hold", "type": "Bool"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Pause", "behaviours": ["RaiseFlag"], "clip": {"length": 1, "loop": true}}]}]})"));
    // Setting the controller does not run the entry hook of the default state; the first frame
    // does, and only then is the flag raised.
    EXPECT_FALSE(anim->GetBool("Hold"));
    Frames(1);
    EXPECT_TRUE(anim->GetBool("Hold"));
}

TEST_F(AnimatorTest, ParametersByNameAndHashAndRefusedMisuse) {
    const int state = Animator::StringToHash("State");
    // The hash of a name addresses the same parameter as the name itself, so a value set by one
    // can be read by the other.
    anim->SetInteger(state, 7);
    EXPECT_EQ(anim->GetInteger("State"), 7);
    anim->SetFloat("State", 2.5f); // wrong type: ignored
    EXPECT_EQ(anim->GetInteger(state), 7);
    anim->SetInteger("Missing", 1);
    // Setting an unknown parameter does not create it, and reading it gives 0.
    EXPECT_EQ(anim->GetInteger("Missing"), 0);
    EXPECT_FALSE(anim->HasParameter("Missing"));
    EXPECT_TRUE(anim->HasParameter("RunSpeed"));
    EXPECT_FLOAT_EQ(anim->GetFloat("RunSpeed"), 1) << "declared default";
}

TEST_F(AnimatorTest, UnscaledAnimatorPlaysWhileTimeIsStopped) {
    GameObject* menu = GameObject::Create("menu");
    auto* uiAnim = menu->AddComponent<Animator>();
    uiAnim->controller = "Animators/Sample";
    uiAnim->unscaledTime = true;
    Time::SetTimeScale(0);
    Frames(5);
    // Five frames of 0.1 s are half of Idle's 1 s clip. The fixture's own animator follows the
    // scaled time and stays at 0.
    EXPECT_NEAR(uiAnim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0);
}

TEST_F(AnimatorTest, MissingControllerLeavesAnInertAnimator) {
    // The name is replaced before the test has asked the animator for anything. The failed lookup
    // leaves no layers and an invalid state, and later calls and frames must pass without an
    // exception.
    anim->controller = "Animators/DoesNotExist";
    EXPECT_EQ(anim->layerCount(), 0);
    EXPECT_FALSE(Current().valid);
    anim->Play("Idle");
    anim->SetTrigger("Die");
    EXPECT_NO_THROW(Frames(2));
}

TEST(AnimatorControllerTest, BrokenControllersAreRefusedWithTheReason) {
    // Wraps the given states and parameters into a controller with one layer, so a case spells out
    // only the part that is broken.
    auto layer = [](const std::string& states, const std::string& params = "") {
        return R"({"parameters": [)" + params + R"(], "layers": [{"name": "Base Layer", "states": [)" +
               states + "]}]}";
    };
    const std::string intParam = R"({"name": "N", "type": "Int"})";
    struct Case {
        std::string json;
        std::string message;
    };
    // Each case breaks one rule and is valid otherwise, so that the expected message is the one
    // raised. The transition to the missing B, for example, has an exit time, or it would also
    // lack a reason to start.
    const std::vector<Case> cases = {
        {"{not json", "not valid JSON"},
        {R"({"layers": []})", "needs at least one layer"},
        {layer(R"({"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]})"),
         "\"B\" is not a state"},
        {layer(
             R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X", "mode": "If"}]}]})"),
         "unknown parameter \"X\""},
        {layer(
             R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "N", "mode": "If"}]}]})",
             intParam),
         "needs a Bool or Trigger"},
        {layer(
             R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "N", "mode": "Equals"}]}]})",
             intParam),
         "needs a \"threshold\""},
        {layer(R"({"name": "A", "transitions": [{"to": "A"}]})"), "needs conditions or an exit time"},
        {layer(R"({"name": "A", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}})"),
         "outside the clip"},
        {layer(R"({"name": "A"}, {"name": "A"})"), "declared twice"},
        {layer(R"({"name": "A", "clip": {"length": 0}})"), "greater than 0"},
        {layer(R"({"name": "A"})", R"({"name": "P", "type": "Vector"})"), "type must be"},
    };
    for (const auto& c : cases) {
        try {
            AnimatorController::Parse(c.json, "Animators/Broken");
            // Reached only when Parse accepted the text. A refusal must be a runtime_error that
            // names both the reason and the controller.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.json;
            EXPECT_THAT(e.what(), HasSubstr("Animators/Broken"));
        }
    }
}

TEST(AnimatorControllerTest, SubMachinesNestAndTransitionsResolveByPath) {
    auto c = AnimatorController::Parse(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Deep",
        "states": [{"name": "Top", "transitions": [{"to": "Deep", "conditions": [{"parameter": "Go", "mode": "If"}]}]}],
        "stateMachines": [{"name": "Deep", "defaultState": "Inner",
          "stateMachines": [{"name": "Inner", "states": [{"name": "Leaf"}]}]}]}]})",
                                       "inline");
    // The nested machines are flattened into one list of states with the layer's own first: Top is
    // 0 and Leaf is 1. Deep leads to Inner, and Inner, which names no default, leads to its only
    // state, so all paths end at 1.
    const AnimatorLayerDef& L = c->layers[0];
    ASSERT_EQ(L.states.size(), 2u);
    EXPECT_EQ(L.states[1].fullPath, "Base Layer.Deep.Inner.Leaf");
    EXPECT_EQ(L.defaultState, 1) << "a machine as default enters its own default state";
    EXPECT_EQ(L.states[0].transitions[0].destination, 1) << "a transition to a machine enters its default";
    // A path may leave out the layer's name, and a short name finds a state at any depth.
    EXPECT_EQ(c->FindState(0, "Deep.Inner.Leaf"), 1);
    EXPECT_EQ(c->FindState(0, "Leaf"), 1);
}

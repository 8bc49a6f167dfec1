/*
 * Checks how an event dispatcher orders, adds, removes and calls listeners, above all when a
 * listener changes the dispatcher from inside a call, and how events and multi-value payloads hold
 * data. The dispatcher tests subscribe probe objects that append their names to one shared log, so
 * comparing that log shows who ran, how often and in which order. A hook has to be set before the
 * dispatch that should run it. The event and payload tests at the end use no fixture and check
 * values directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/EventDispatcher.h"
#include "game/app/EventDispatcherExtension.h"
#include "game/app/MultiValue.h"

using namespace Core::Events;

namespace {

constexpr auto kDie = AppEventType::SOLDIER_DIE;
constexpr auto kClick = AppEventType::CLICK_HERO;

// A listener object whose methods record their calls; a hook lets a test act from inside the call.
struct Probe {
    std::vector<std::string>* log;
    std::string name;
    std::function<void(AppEvent&)> hook;
    void OnEvent(AppEvent& evt) {
        // Logged before the hook runs, so whatever a nested dispatch records lands after this
        // name.
        log->push_back(name);
        if (hook)
            hook(evt);
    }
    void OnOther(AppEvent&) { log->push_back(name + "-other"); }
};

class DispatcherTest : public ::testing::Test {
protected:
    Probe& MakeProbe(const std::string& name) {
        // Each probe has its own heap allocation, so the returned reference and the address given
        // to the dispatcher stay valid while the vector grows.
        probes.push_back(std::make_unique<Probe>(Probe{&log, name, {}}));
        return *probes.back();
    }
    void Subscribe(Probe& p, int priority = 0, AppEventType type = kDie) {
        dispatcher.AddEventListener(type, &p, &Probe::OnEvent, priority);
    }
    void Unsubscribe(Probe& p, AppEventType type = kDie) {
        dispatcher.RemoveEventListener(type, &p, &Probe::OnEvent);
    }
    void Dispatch(AppEventType type = kDie) { dispatcher.DispatchEvent(AppEvent(type)); }

    EventDispatcher dispatcher;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Probe>> probes;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(DispatcherTest, HigherPriorityFirstAndEqualOnesInSubscriptionOrder) {
    Subscribe(MakeProbe("a5"), 5);
    Subscribe(MakeProbe("b0"), 0);
    Subscribe(MakeProbe("c5"), 5);
    Subscribe(MakeProbe("d9"), 9);
    Subscribe(MakeProbe("e-1"), -1);
    Dispatch();
    // 9 comes first, then both 5s with a5 ahead because it subscribed earlier, then 0 and -1.
    EXPECT_EQ(log, (Log{"d9", "a5", "c5", "b0", "e-1"}));
}

TEST_F(DispatcherTest, SameMethodOnSameObjectSubscribesOnceAndKeepsItsFirstPriority) {
    auto& a = MakeProbe("a");
    auto& b = MakeProbe("b");
    Subscribe(a, 0);
    Subscribe(b, 1);
    Subscribe(a, 10); // ignored
    // Another method on the same object counts as a separate listener. In the log, b with priority
    // 1 still precedes a, which stayed at 0 instead of moving to 10.
    dispatcher.AddEventListener(kDie, &a, &Probe::OnOther);
    Dispatch();
    EXPECT_EQ(log, (Log{"b", "a", "a-other"}));
}

TEST_F(DispatcherTest, NewlyMadeCallbackForTheSameMethodRemovesTheSubscription) {
    auto& a = MakeProbe("a");
    Subscribe(a);
    dispatcher.AddEventListener(kDie, &a, &Probe::OnOther);
    // The listener is built afresh here, so the match has to rest on the object and method
    // together. OnOther stays subscribed.
    dispatcher.RemoveEventListener(kDie, EventListener(&a, &Probe::OnEvent));
    Dispatch();
    EXPECT_EQ(log, (Log{"a-other"}));
}

TEST_F(DispatcherTest, LambdaIsRemovedOnlyByItsOwnListener) {
    EventListener lambda = [&](AppEvent&) { log.push_back("lambda"); };
    dispatcher.AddEventListener(kDie, lambda);
    // Same source text but a separate lambda, so nothing matches and the first dispatch still logs
    // once. A caller has to keep the original listener to remove it later.
    dispatcher.RemoveEventListener(kDie, EventListener([&](AppEvent&) { log.push_back("lambda"); }));
    Dispatch();
    dispatcher.RemoveEventListener(kDie, lambda);
    Dispatch();
    EXPECT_EQ(log, (Log{"lambda"}));
    EXPECT_FALSE(dispatcher.HasListener(kDie));
}

TEST_F(DispatcherTest, HasListenerIsFalseAfterTheLastRemoval) {
    auto& a = MakeProbe("a");
    auto& b = MakeProbe("b");
    EXPECT_FALSE(dispatcher.HasListener(kDie));
    Subscribe(a);
    Subscribe(b);
    Subscribe(a, 0, kClick);
    Unsubscribe(a);
    EXPECT_TRUE(dispatcher.HasListener(kDie));
    Unsubscribe(b);
    EXPECT_FALSE(dispatcher.HasListener(kDie));
    EXPECT_TRUE(dispatcher.HasListener(kClick));
    dispatcher.RemoveEventListener(kClick, nullptr); // empty: every listener of the type
    EXPECT_FALSE(dispatcher.HasListener(kClick));
    Subscribe(a);
    Dispatch();
    EXPECT_EQ(log, (Log{"a"}));
}

TEST_F(DispatcherTest, HarmlessCallsDoNothing) {
    auto& a = MakeProbe("a");
    Dispatch();
    Unsubscribe(a);
    // An empty listener is dropped at subscription; otherwise HasListener would be true on the
    // next line.
    dispatcher.AddEventListener(kDie, EventListener());
    EXPECT_FALSE(dispatcher.HasListener(kDie));
    Subscribe(a, 0, kClick);
    Unsubscribe(a); // not subscribed to this type
    Dispatch();
    EXPECT_TRUE(log.empty());
}

TEST_F(DispatcherTest, ListenerAddedDuringADispatchWaitsForTheNextOne) {
    auto& a = MakeProbe("a");
    auto& late = MakeProbe("late");
    auto& high = MakeProbe("high");
    // The hook runs again in the second dispatch, but late and high are subscribed by then, so
    // those calls are ignored as duplicates.
    a.hook = [&](AppEvent&) {
        Subscribe(late);
        Subscribe(high, 100); // would sort in front of the cursor
    };
    Subscribe(a);
    Subscribe(MakeProbe("b"));
    Dispatch();
    EXPECT_EQ(log, (Log{"a", "b"}));
    log.clear();
    Dispatch();
    EXPECT_EQ(log, (Log{"high", "a", "b", "late"}));
}

// Removal during a dispatch: the removed listener is not called later in it, every other one exactly once.
// Run once on the live list and once after an addition switched the dispatch to a private copy.
TEST_F(DispatcherTest, RemovalDuringADispatchSkipsNothingAndRepeatsNothing) {
    struct Case {
        std::string remover;
        std::string removed;
        bool addFirst;
        Log expected;
    };
    // When b removes a, the later listeners each move one place forward; a position not moved back
    // with them would skip c.
    const std::vector<Case> cases = {
        {"b", "c", false, {"a", "b", "d"}},      // later
        {"b", "b", false, {"a", "b", "c", "d"}}, // itself
        {"b", "a", false, {"a", "b", "c", "d"}}, // earlier
        {"b", "c", true, {"a", "b", "d"}},       {"b", "b", true, {"a", "b", "c", "d"}},
        {"b", "a", true, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remover + " removes " + c.removed + (c.addFirst ? " after an addition" : ""));
        // A new dispatcher for each case, because clearing the probes destroys the objects the
        // previous one pointed to.
        EventDispatcher d;
        log.clear();
        probes.clear();
        std::map<std::string, Probe*> byName;
        for (const char* n : {"a", "b", "c", "d"}) {
            byName[n] = &MakeProbe(n);
            d.AddEventListener(kDie, byName[n], &Probe::OnEvent);
        }
        auto& extra = MakeProbe("extra");
        // The extra listener is absent from the expected logs because one added during a dispatch
        // waits for the next.
        byName[c.remover]->hook = [&](AppEvent&) {
            if (c.addFirst)
                d.AddEventListener(kDie, &extra, &Probe::OnEvent);
            d.RemoveEventListener(kDie, byName[c.removed], &Probe::OnEvent);
        };
        d.DispatchEvent(AppEvent(kDie));
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(DispatcherTest, NestedDispatchOfTheSameTypeCallsEveryoneThenTheOuterOneContinues) {
    auto& a = MakeProbe("a");
    auto& b = MakeProbe("b");
    auto& c = MakeProbe("c");
    bool nested = false;
    b.hook = [&](AppEvent&) {
        // Stops endless recursion: b is called again inside the nested dispatch and must not start
        // another.
        if (nested)
            return;
        nested = true;
        log.push_back("[");
        Dispatch();
        log.push_back("]");
    };
    Subscribe(a);
    Subscribe(b);
    Subscribe(c);
    Dispatch();
    // The inner dispatch runs from a to c between the brackets, then the outer one goes on with c
    // alone, so each level keeps its own position.
    EXPECT_EQ(log, (Log{"a", "b", "[", "a", "b", "c", "]", "c"}));
    log.clear();
    Dispatch(); // the cursors were reset
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

TEST_F(DispatcherTest, RemovalInsideANestedDispatchReachesTheOuterOneToo) {
    auto& a = MakeProbe("a");
    auto& b = MakeProbe("b");
    auto& c = MakeProbe("c");
    bool nested = false;
    a.hook = [&](AppEvent&) {
        if (nested)
            return;
        nested = true;
        Dispatch();
    };
    b.hook = [&](AppEvent&) { Unsubscribe(c); };
    Subscribe(a);
    Subscribe(b);
    Subscribe(c);
    Dispatch();
    // Outer a starts the inner dispatch, which logs a and b and loses c through the hook of b. The
    // outer one resumes with b and finds c gone too.
    EXPECT_EQ(log, (Log{"a", "a", "b", "b"}));
}

TEST_F(DispatcherTest, StopPropagationInTheFirstListenerStopsTheRest) {
    auto& a = MakeProbe("a");
    a.hook = [](AppEvent& evt) { evt.StopPropagation(); };
    Subscribe(a, 1);
    Subscribe(MakeProbe("b"));
    AppEvent evt(kDie);
    dispatcher.DispatchEvent(evt);
    EXPECT_TRUE(evt.IsCancelNow());
    EXPECT_EQ(log, (Log{"a"}));
    EXPECT_FALSE(evt.Clone().IsCancelNow());
}

TEST_F(DispatcherTest, RemoveAllDuringADispatchLetsItFinishItsList) {
    auto& a = MakeProbe("a");
    a.hook = [&](AppEvent&) { dispatcher.RemoveAllEventListeners(); };
    Subscribe(a);
    Subscribe(MakeProbe("b"));
    Dispatch();
    // A single removal takes effect in the running dispatch, but removing all does not: b is still
    // called.
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_FALSE(dispatcher.HasListener(kDie));
    auto& c = MakeProbe("c");
    Subscribe(c);
    log.clear();
    Dispatch();
    EXPECT_EQ(log, (Log{"c"}));
}

TEST_F(DispatcherTest, ThrowingListenerLeavesTheDispatcherUsable) {
    auto& a = MakeProbe("a");
    a.hook = [](AppEvent&) { throw std::runtime_error("listener failed"); };
    Subscribe(a);
    Subscribe(MakeProbe("b"));
    // The exception passes through DispatchEvent to the caller, so the position of the broken-off
    // dispatch must not survive into the next one.
    EXPECT_THROW(Dispatch(), std::runtime_error);
    a.hook = nullptr;
    log.clear();
    Dispatch();
    EXPECT_EQ(log, (Log{"a", "b"})) << "a fresh dispatch starts from the first listener";
}

TEST_F(DispatcherTest, TargetIsStampedOnlyByDispatchersMadeWithOne) {
    EventDispatcher owner;
    EventDispatcher targeted(&owner);
    // Starts as a non-null pointer so that the nullptr expected below proves the listener wrote
    // it.
    IEventDispatcher* seen = &owner;
    EventListener record = [&](AppEvent& evt) { seen = evt.Target(); };
    dispatcher.AddEventListener(kDie, record);
    targeted.AddEventListener(kDie, record);
    dispatcher.DispatchEvent(AppEvent(kDie));
    EXPECT_EQ(seen, nullptr);
    targeted.DispatchEvent(AppEvent(kDie));
    // The target is the dispatcher that sent the event, not the owner given to its constructor.
    EXPECT_EQ(seen, &targeted);
}

TEST(AppEventTest, PayloadIsReadBackAsItsOwnType) {
    auto evt = AppEvent::Create(kDie, 42);
    EXPECT_EQ(evt.GetValue<int>(), 42);
    // The type must match exactly, with no conversion from int to long. A mismatch throws, while
    // an event without a payload gives an empty optional.
    EXPECT_THROW(evt.GetValue<long>(), std::bad_cast);
    EXPECT_EQ(AppEvent(kDie).GetValue<int>(), std::nullopt);
    EXPECT_EQ(AppEvent::Create(kDie, "text").GetValue<std::string>(), "text");
    EXPECT_FALSE(evt.Clone().value.has_value());
    EXPECT_EQ(evt.Clone().Type(), kDie);
}

TEST(AppEventTest, ExtensionsWrapSeveralValuesInAMultiValue) {
    EventDispatcher d;
    std::vector<std::any> seen;
    d.AddEventListener(AppEventType::EQUIP_GEAR_EQUIP,
                       EventListener([&](AppEvent& evt) { seen.push_back(evt.value); }));
    // The argument count decides the payload: none leaves it empty, one is stored bare, and the
    // calls with two and five values wrap them in a MultiValue.
    Core::EventDispatcherExtension::DispatchEvent(d, AppEventType::EQUIP_GEAR_EQUIP);
    Core::EventDispatcherExtension::DispatchEvent(d, AppEventType::EQUIP_GEAR_EQUIP, 7);
    Core::EventDispatcherExtension::DispatchEvent(d, AppEventType::EQUIP_GEAR_EQUIP, std::string("gear"), -1);
    Core::EventDispatcherExtension::DispatchEvent(d, AppEventType::EQUIP_GEAR_EQUIP, 1, 2.5f, "x", 'c', 5L);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].has_value());
    EXPECT_EQ(std::any_cast<int>(seen[1]), 7);
    auto pair = std::any_cast<Core::MultiValue<std::string, int>>(seen[2]);
    EXPECT_EQ(pair.v1, "gear");
    EXPECT_EQ(pair.v2, -1);
    auto five = std::any_cast<Core::MultiValue<int, float, std::string, char, long>>(seen[3]);
    EXPECT_EQ(five, (Core::MultiValue<int, float, std::string, char, long>{1, 2.5f, "x", 'c', 5L}));
}

TEST(MultiValueTest, IndexGivesValuesInOrderAndRefusesOthers) {
    auto one = Core::MultiValue<>::Create(9);
    EXPECT_EQ(one.v, 9);
    EXPECT_EQ(std::any_cast<int>(one[0]), 9);
    EXPECT_THROW(one[1], std::out_of_range);

    auto three = Core::MultiValue<>::Create(1, std::string("two"), 3.0);
    EXPECT_EQ(std::any_cast<int>(three[0]), 1);
    EXPECT_EQ(std::any_cast<std::string>(three[1]), "two");
    EXPECT_EQ(std::any_cast<double>(three[2]), 3.0);
    // 3 is the first index past the end, -1 tests the lower bound and 100 lies far outside.
    for (int bad : {3, -1, 100})
        EXPECT_THROW(three[bad], std::out_of_range) << bad;

    auto five = Core::MultiValue<>::Create(1, 2, 3, 4, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::any_cast<int>(five[i]), i + 1);
    EXPECT_THROW(five[5], std::out_of_range);
}

/*
 * Checks the subscriber list of an integer event: call order, removal by object and method or by
 * token, and changes made to the list while it is being called. The subscribers append text to one
 * log held by the fixture, so an expected vector shows both who ran and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

struct Counter {
    std::vector<std::string>* log;
    std::string name;
    void Hit(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
    void Peek(int v) const { log->push_back(name + "peek" + std::to_string(v)); }
};

// A plain function has no object to carry the log, so FreeHit reaches it through this pointer. It
// is null until SetUp points it at the log of the test about to run.
std::vector<std::string>* freeLog = nullptr;
void FreeHit(int v) {
    freeLog->push_back("free" + std::to_string(v));
}

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { freeLog = &log; }
    std::vector<std::string> log;
    engine::Event<int> evt;
};

} // namespace

TEST_F(EventTest, SubscribersAreCalledInSubscriptionOrder) {
    Counter a{&log, "a"};
    evt.Subscribe([&](int v) { log.push_back("lambda" + std::to_string(v)); });
    evt.Subscribe(&a, &Counter::Hit);
    evt.Subscribe(&FreeHit);
    evt.Subscribe(&a, &Counter::Peek);
    evt(3);
    evt.Invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda3", "a3", "free3", "apeek3", "lambda4", "a4", "free4",
                                             "apeek4"}));
    EXPECT_EQ(evt.Count(), 4u);
}

TEST_F(EventTest, SameMethodOnSameObjectIsRemovedByIdentity) {
    Counter a{&log, "a"}, b{&log, "b"};
    evt.Subscribe(&a, &Counter::Hit);
    evt.Subscribe(&a, &Counter::Other);
    evt.Subscribe(&b, &Counter::Hit);
    evt.Subscribe(&FreeHit);
    EXPECT_TRUE(evt.Unsubscribe(&a, &Counter::Hit));
    // The first removal took the only matching entry. Object and method must both match, so a's
    // Other and b's Hit stay subscribed.
    EXPECT_FALSE(evt.Unsubscribe(&a, &Counter::Hit));
    EXPECT_TRUE(evt.Unsubscribe(&FreeHit));
    evt(1);
    EXPECT_EQ(log, (std::vector<std::string>{"aother1", "b1"}));
}

TEST_F(EventTest, DuplicateSubscriptionsAreCalledTwiceAndRemovedOneAtATime) {
    Counter a{&log, "a"};
    evt.Subscribe(&a, &Counter::Hit);
    evt.Subscribe(&a, &Counter::Hit);
    evt(1);
    evt.Unsubscribe(&a, &Counter::Hit);
    evt(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));
}

TEST_F(EventTest, TokensRemoveExactlyTheirSubscription) {
    auto first = evt.Subscribe([&](int) { log.push_back("first"); });
    auto lambda = [&](int) { log.push_back("twin"); };
    auto twin1 = evt.Subscribe(lambda);
    // The same callable subscribed twice gives two separate entries, so removing twin1 leaves this
    // one to log a single "twin".
    evt.Subscribe(lambda);
    EXPECT_TRUE(evt.Unsubscribe(twin1));
    EXPECT_FALSE(evt.Unsubscribe(twin1));
    EXPECT_TRUE(evt.Unsubscribe(first));
    evt(0);
    EXPECT_EQ(log, (std::vector<std::string>{"twin"}));
    // An empty handler is not subscribed and yields a token that tests false; a default token
    // matches nothing.
    EXPECT_FALSE(evt.Subscribe(engine::Event<int>::Handler{}));
    EXPECT_FALSE(evt.Unsubscribe(engine::EventToken{}));
}

TEST_F(EventTest, SubscribersAddedDuringACallWaitForTheNextCall) {
    evt.Subscribe([&](int v) {
        log.push_back("outer" + std::to_string(v));
        // Only the first call adds the late subscriber, otherwise the second call would add
        // another.
        if (v == 1)
            evt.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); });
    });
    evt(1);
    evt(2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "outer2", "late2"}));
}

TEST_F(EventTest, SubscriberRemovedDuringACallIsNotCalledAfterwards) {
    // Both tokens are declared ahead of the handler that captures them by reference. They are read
    // only when the event is called, after both have been assigned.
    engine::EventToken later;
    engine::EventToken self;
    evt.Subscribe([&](int) { log.push_back("a"); });
    self = evt.Subscribe([&](int) {
        log.push_back("b");
        evt.Unsubscribe(self); // removing itself: the callable must survive its own removal
        evt.Unsubscribe(later);
    });
    later = evt.Subscribe([&](int) { log.push_back("c"); });
    evt.Subscribe([&](int) { log.push_back("d"); });
    evt(0);
    evt(0);
    // "c" never appears, since b removes it before its turn, and b itself is missing from the
    // second call.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "a", "d"}));
}

TEST_F(EventTest, ClearDuringACallStopsTheRest) {
    evt.Subscribe([&](int) {
        log.push_back("a");
        evt.Clear();
    });
    evt.Subscribe([&](int) { log.push_back("b"); });
    evt(0);
    EXPECT_TRUE(evt.Empty());
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventTest, OwnerDestroyedDuringACallIsSafe) {
    auto owned = std::make_unique<engine::Event<int>>();
    owned->Subscribe([&](int) {
        log.push_back("a");
        // Destroys the event from inside its own call, so the call must end without touching the
        // list again or reaching the second subscriber.
        owned.reset();
    });
    owned->Subscribe([&](int) { log.push_back("b"); });
    (*owned)(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventTest, CopiesAreIndependent) {
    auto token = evt.Subscribe([&](int) { log.push_back("x"); });
    engine::Event<int> copy = evt;
    evt.Unsubscribe(token);
    copy(0);
    evt(0);
    // The single "x" comes from the copy, which kept its entry when the original lost its own.
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    EXPECT_EQ(copy.Count(), 1u);
}

/*
 * Checks the static Host registry: calls found by class and method name, the fallbacks given when
 * a call has no usable answer, and messages passed to an installed delivery function. Host keeps
 * this state for the whole process, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"

using engine::Host;
using engine::HostArgs;
using engine::HostValue;

namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { Host::Reset(); }
    void TearDown() override { Host::Reset(); }
};

} // namespace

TEST_F(HostTest, RegisteredCallReceivesItsArgumentsAndAnswers) {
    HostArgs seen;
    Host::RegisterCall("pkg.A", "echo", [&](const HostArgs& args) {
        seen = args;
        return HostValue{args.at(0) + "|" + args.at(1)};
    });
    EXPECT_TRUE(Host::HasClass("pkg.A"));
    EXPECT_TRUE(Host::HasCall("pkg.A", "echo"));
    EXPECT_EQ(Host::CallString("pkg.A", "echo", {"x", "y"}), "x|y");
    EXPECT_EQ(seen, (HostArgs{"x", "y"}));
}

TEST_F(HostTest, CallsThatCannotBeMadeGiveTheFallback) {
    Host::RegisterClass("pkg.Empty");
    Host::RegisterCall("pkg.A", "text", [](const HostArgs&) { return HostValue{std::string("t")}; });
    Host::RegisterCall("pkg.A", "nothing", [](const HostArgs&) { return HostValue{}; });
    Host::RegisterCall("pkg.A", "throws",
                       [](const HostArgs&) -> HostValue { throw std::runtime_error("boom"); });

    struct Case {
        const char* cls;
        const char* method;
    };
    // Each pair reaches the fallback by another route: an unknown class, a class without calls, an
    // unknown method, a call with an empty answer and a call that throws.
    for (Case c : {Case{"pkg.Missing", "x"}, Case{"pkg.Empty", "x"}, Case{"pkg.A", "missing"},
                   Case{"pkg.A", "nothing"}, Case{"pkg.A", "throws"}}) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method);
        EXPECT_EQ(Host::CallString(c.cls, c.method, {}, "fb"), "fb");
        // The fallbacks true and 7 differ from false and 0, so an answer that was merely zeroed
        // would be noticed.
        EXPECT_TRUE(Host::CallBool(c.cls, c.method, {}, true));
        EXPECT_EQ(Host::CallInt(c.cls, c.method, {}, 7), 7);
    }
    // The exception stops inside Host and the caller sees only an empty result.
    EXPECT_FALSE(Host::Call("pkg.A", "throws").has_value());
    // A text is not a flag or a number.
    EXPECT_FALSE(Host::CallBool("pkg.A", "text"));
    EXPECT_EQ(Host::CallInt("pkg.A", "text", {}, 3), 3);
}

TEST_F(HostTest, FlagsAndNumbersConvertIntoEachOther) {
    Host::RegisterCall("pkg.A", "two", [](const HostArgs&) { return HostValue{2}; });
    Host::RegisterCall("pkg.A", "yes", [](const HostArgs&) { return HostValue{true}; });
    // Any conversion here is between flag and number: 2 reads as true and true reads as 1. A
    // number is not turned into text, so CallString gives its fallback.
    EXPECT_TRUE(Host::CallBool("pkg.A", "two"));
    EXPECT_EQ(Host::CallInt("pkg.A", "yes"), 1);
    EXPECT_EQ(Host::CallString("pkg.A", "two", {}, "fb"), "fb");
}

TEST_F(HostTest, RegistrationMisuseThrows) {
    auto fn = [](const HostArgs&) { return HostValue{}; };
    EXPECT_THROW(Host::RegisterCall("", "m", fn), std::invalid_argument);
    EXPECT_THROW(Host::RegisterCall("pkg.A", "", fn), std::invalid_argument);
    EXPECT_THROW(Host::RegisterCall("pkg.A", "m", nullptr), std::invalid_argument);
    EXPECT_THROW(Host::RegisterClass(""), std::invalid_argument);
}

TEST_F(HostTest, UnregisteringAClassDuringItsOwnCallIsSafe) {
    Host::RegisterCall("pkg.A", "leave", [](const HostArgs& args) {
        // The class is gone before the handler has built its answer, yet the caller must still
        // receive that answer.
        Host::UnregisterClass("pkg.A");
        return HostValue{args.at(0)}; // the captured state must still be alive here
    });
    EXPECT_EQ(Host::CallString("pkg.A", "leave", {"still here"}), "still here");
    EXPECT_FALSE(Host::HasClass("pkg.A"));
}

TEST_F(HostTest, MessagesGoThroughTheDelivery) {
    EXPECT_FALSE(Host::SendMessage("Obj", "Method", "arg")); // nobody to deliver to

    std::vector<std::string> delivered;
    Host::SetMessageDelivery([&](const std::string& o, const std::string& m, const std::string& a) {
        delivered.push_back(o + "." + m + "(" + a + ")");
        // The delivery's result becomes the result of SendMessage. Both messages are recorded, but
        // the one to "Other" reports false.
        return o == "Obj";
    });
    EXPECT_TRUE(Host::SendMessage("Obj", "Method", "arg"));
    EXPECT_FALSE(Host::SendMessage("Other", "Method", ""));
    EXPECT_EQ(delivered, (std::vector<std::string>{"Obj.Method(arg)", "Other.Method()"}));

    Host::SetMessageDelivery([](const std::string&, const std::string&, const std::string&) -> bool {
        throw std::runtime_error("receiver failed");
    });
    // An exception from the delivery is reported as a message not delivered and does not reach the
    // sender.
    EXPECT_FALSE(Host::SendMessage("Obj", "Method", "arg"));
}

namespace {

struct Receiver : engine::Behaviour {
    std::vector<std::string> got;
    // The return value says whether the message was taken, and a refused method leaves got
    // untouched.
    bool OnMessage(const std::string& method, const std::string& arg) override {
        if (method != "OnAnswer")
            return false;
        got.push_back(arg);
        return true;
    }
};

} // namespace

TEST_F(HostTest, TheWorldDeliveryReachesTheNamedObject) {
    engine::World world;
    auto* object = world.CreateGameObject("SyncData");
    auto* receiver = object->AddComponent<Receiver>();
    // The delivery function is given no world, so it has to find the one constructed above, which
    // must outlive the sends.
    Host::SetMessageDelivery(&Host::DeliverToCurrentWorld);

    EXPECT_TRUE(Host::SendMessage("SyncData", "OnAnswer", "42"));
    // Here the object exists but its component refuses the method; in the next line no object has
    // the name. Both come back as false.
    EXPECT_FALSE(Host::SendMessage("SyncData", "Unknown", "1"));
    EXPECT_FALSE(Host::SendMessage("Nobody", "OnAnswer", "1"));
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"42"}));
}

#pragma once
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What a host call answers: nothing, a flag, a number or a text.
using HostValue = std::variant<std::monostate, bool, int, std::string>;
using HostArgs = std::vector<std::string>;
using HostCall = std::function<HostValue(const HostArgs& args)>;
// Hands a host answer to the named object of the running world; false when nobody took it.
using MessageDelivery =
    std::function<bool(const std::string& objectName, const std::string& method, const std::string& arg)>;

// The native host as the game sees it: static calls on host classes by full class name and method name,
// and answers sent back as messages to game objects by name. A platform front end registers the calls;
// with nothing registered every call simply reports that it was not made.
//
// Calls never throw out of here: an unknown class or method, a failing call or an answer of the wrong kind
// gives no answer and one log line, so the caller's own fallback applies.
class Host {
public:
    // Makes a host class known (bindable) even if it has no calls yet.
    static void RegisterClass(const std::string& className);
    // Registers (or replaces) one static call. Empty names or an empty function are misuse and throw.
    static void RegisterCall(const std::string& className, const std::string& method, HostCall call);
    static void UnregisterClass(const std::string& className);
    // Forgets every class and the message delivery.
    static void Reset();

    static bool HasClass(const std::string& className);
    static bool HasCall(const std::string& className, const std::string& method);

    // The raw answer; none when the call could not be made or failed.
    static std::optional<HostValue> Call(const std::string& className, const std::string& method,
                                         const HostArgs& args = {});
    // Typed forms: the fallback when the call was not made or answered with another kind
    // (a flag and a number convert into each other).
    static std::string CallString(const std::string& className, const std::string& method,
                                  const HostArgs& args = {}, const std::string& fallback = {});
    static bool CallBool(const std::string& className, const std::string& method, const HostArgs& args = {},
                         bool fallback = false);
    static int CallInt(const std::string& className, const std::string& method, const HostArgs& args = {},
                       int fallback = 0);

    static void SetMessageDelivery(MessageDelivery delivery);
    static bool HasMessageDelivery();
    // The usual delivery: the first active object of that name in the running world gets the message.
    static bool DeliverToCurrentWorld(const std::string& objectName, const std::string& method,
                                      const std::string& arg);
    // Delivers at once through the registered delivery; false (and a log line) when there is none, the
    // object did not take it or the delivery failed.
    static bool SendMessage(const std::string& objectName, const std::string& method, const std::string& arg);
};

} // namespace engine

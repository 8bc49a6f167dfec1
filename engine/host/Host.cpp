/*
 * Keeps one process-wide table of callable functions, keyed by class name and then method name,
 * plus a single delivery function for messages going the other way. The typed calls all go through
 * Call, which does the lookup and turns exceptions into an empty result, and then they unpack the
 * variant or use the fallback. SendMessage uses only the delivery slot, so a delivery has to be
 * set before messages can arrive. Nothing here installs DeliverToCurrentWorld by itself; it has
 * the right signature to be passed to SetMessageDelivery.
 */
#include "engine/host/Host.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct Registry {
    // An entry with an empty inner map is a class that is known but has no calls, which HasClass
    // and Call tell apart from an absent one.
    std::map<std::string, std::map<std::string, HostCall>> classes;
    MessageDelivery delivery;
};

Registry& Reg() {
    // Built on first use, so registration also works from another file's static initialiser,
    // whatever the initialisation order.
    static Registry registry;
    return registry;
}

std::string Name(const std::string& className, const std::string& method) {
    return className + "." + method;
}

} // namespace

void Host::RegisterClass(const std::string& className) {
    if (className.empty())
        throw std::invalid_argument("host class name must not be empty");
    // The subscript alone inserts an empty entry; a class that already exists keeps its calls.
    Reg().classes[className];
}

void Host::RegisterCall(const std::string& className, const std::string& method, HostCall call) {
    if (className.empty())
        throw std::invalid_argument("host class name must not be empty");
    if (method.empty())
        throw std::invalid_argument("host method name must not be empty");
    // Rejected here because an empty std::function would otherwise throw only when it is called.
    if (!call)
        throw std::invalid_argument("host call " + Name(className, method) + " has no function");
    // Also creates the class entry when RegisterClass was not called first.
    Reg().classes[className][method] = std::move(call);
}

void Host::UnregisterClass(const std::string& className) {
    Reg().classes.erase(className);
}

void Host::Reset() {
    Reg().classes.clear();
    Reg().delivery = nullptr;
}

bool Host::HasClass(const std::string& className) {
    return Reg().classes.count(className) != 0;
}

bool Host::HasCall(const std::string& className, const std::string& method) {
    auto it = Reg().classes.find(className);
    // Uses find and not the subscript, which would register the class merely by asking about it.
    return it != Reg().classes.end() && it->second.count(method) != 0;
}

std::optional<HostValue> Host::Call(const std::string& className, const std::string& method,
                                    const HostArgs& args) {
    auto cls = Reg().classes.find(className);
    if (cls == Reg().classes.end()) {
        // An unbound class is logged only at debug level, while a missing method on a known class
        // below is a warning.
        Log::Debug("host class not bound: " + className);
        return std::nullopt;
    }
    auto it = cls->second.find(method);
    if (it == cls->second.end()) {
        Log::Warn("host call not found: " + Name(className, method));
        return std::nullopt;
    }
    // A copy, so a call that re-registers itself does not pull the function away under its own feet.
    HostCall call = it->second;
    try {
        return call(args);
    } catch (const std::exception& e) {
        Log::Error("host call " + Name(className, method) + " failed: " + e.what());
    } catch (...) {
        Log::Error("host call " + Name(className, method) + " failed");
    }
    return std::nullopt;
}

std::string Host::CallString(const std::string& className, const std::string& method, const HostArgs& args,
                             const std::string& fallback) {
    auto value = Call(className, method, args);
    // The empty optional must be ruled out before the dereference. An answer of nothing takes the
    // fallback without a log line, unlike an answer of the wrong kind.
    if (!value || std::holds_alternative<std::monostate>(*value))
        return fallback;
    if (auto* text = std::get_if<std::string>(&*value))
        return *text;
    Log::Warn("host call " + Name(className, method) + " did not answer with a text");
    return fallback;
}

bool Host::CallBool(const std::string& className, const std::string& method, const HostArgs& args,
                    bool fallback) {
    auto value = Call(className, method, args);
    if (!value || std::holds_alternative<std::monostate>(*value))
        return fallback;
    if (auto* flag = std::get_if<bool>(&*value))
        return *flag;
    // Any non-zero number counts as true: 2 gives true, 0 gives false.
    if (auto* number = std::get_if<int>(&*value))
        return *number != 0;
    Log::Warn("host call " + Name(className, method) + " did not answer with a flag");
    return fallback;
}

int Host::CallInt(const std::string& className, const std::string& method, const HostArgs& args,
                  int fallback) {
    auto value = Call(className, method, args);
    if (!value || std::holds_alternative<std::monostate>(*value))
        return fallback;
    if (auto* number = std::get_if<int>(&*value))
        return *number;
    // A flag becomes 1 or 0, so true answered to CallInt gives 1 and not the fallback.
    if (auto* flag = std::get_if<bool>(&*value))
        return *flag ? 1 : 0;
    Log::Warn("host call " + Name(className, method) + " did not answer with a number");
    return fallback;
}

void Host::SetMessageDelivery(MessageDelivery delivery) {
    Reg().delivery = std::move(delivery);
}

bool Host::HasMessageDelivery() {
    return static_cast<bool>(Reg().delivery);
}

bool Host::DeliverToCurrentWorld(const std::string& objectName, const std::string& method,
                                 const std::string& arg) {
    GameObject* target = GameObject::Find(objectName);
    // With no such object the && stops before the call, and the caller sees false.
    return target && target->SendMessage(method, arg);
}

bool Host::SendMessage(const std::string& objectName, const std::string& method, const std::string& arg) {
    // Runs from a copy, so a handler that calls Reset or SetMessageDelivery does not destroy the
    // function while it is executing.
    MessageDelivery delivery = Reg().delivery;
    if (!delivery) {
        Log::Warn("host message " + Name(objectName, method) + " dropped: no world to deliver it to");
        return false;
    }
    try {
        if (delivery(objectName, method, arg))
            return true;
        // Not taking the message is no exception; it leaves the try block and reaches the same
        // false as the failures below.
        Log::Warn("host message " + Name(objectName, method) + " found no receiver");
    } catch (const std::exception& e) {
        Log::Error("host message " + Name(objectName, method) + " failed: " + e.what());
    } catch (...) {
        Log::Error("host message " + Name(objectName, method) + " failed");
    }
    return false;
}

} // namespace engine

/*
 * Collects content faults in one process-wide state: Report logs and then calls Record, which
 * counts the fault, keeps the first description and calls the handler.
 */
#include "engine/core/ContentFault.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
struct State {
    int count = 0;
    std::string first;
    std::function<void()> handler;
};
// Built on first use, so faults can be recorded even during static initialisation.
State& S() {
    static State s;
    return s;
}
std::string Describe(const std::string& resource, const std::string& detail) {
    return "broken content: " + (std::filesystem::path(Application::contentPath()) / resource).string() +
           ": " + detail;
}
} // namespace

void ContentFault::Report(const std::string& resource, const std::string& detail) {
    Log::Error(Describe(resource, detail));
    Record(resource, detail);
}

void ContentFault::Record(const std::string& resource, const std::string& detail) {
    State& s = S();
    if (s.count++ == 0)
        s.first = Describe(resource, detail);
    // Called last, so the handler already sees the new count and message.
    if (s.handler)
        s.handler();
}

bool ContentFault::Any() {
    return S().count > 0;
}

int ContentFault::Count() {
    return S().count;
}

const std::string& ContentFault::Message() {
    return S().first;
}

// The handler stays installed; only the count and message are reset.
void ContentFault::Clear() {
    S().count = 0;
    S().first.clear();
}

void ContentFault::SetHandler(std::function<void()> handler) {
    S().handler = std::move(handler);
}

} // namespace engine

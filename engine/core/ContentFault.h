#pragma once
#include <functional>
#include <string>

namespace engine {

// Shipped content that is missing or does not read (a table, template, scene or animator the game needs) is
// never played through as if it were empty: the loader that finds it reports it here, naming the resource
// and, where it can, the line or field. The first fault is kept for the message the front end prints when it
// stops the run (exit status 1); the handler, when one is installed, is told of every fault as it happens.
class ContentFault {
public:
    // resource: the resource path under the content folder ("CSV/SoldierModel"); detail: what is wrong.
    static void Report(const std::string& resource, const std::string& detail);
    // The same, for a loader that has already logged the failure in its own form.
    static void Record(const std::string& resource, const std::string& detail);
    static bool Any();
    static int Count();
    // "broken content: <content folder>/<resource>: <detail>" of the first fault; empty when there is none.
    static const std::string& Message();
    // Forgets every fault (a new run starts clean).
    static void Clear();
    // Called after every report; the front end stops the running world here. Empty removes it.
    static void SetHandler(std::function<void()> handler);
};

} // namespace engine

/*
 * Keeps one process-wide table from type name to factory, which Register fills and Create reads to
 * build state behaviours.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {
// Built on the first call, so Register also works during static initialisation of another source
// file.
std::map<std::string, StateMachineBehaviour::Factory>& Registry() {
    static std::map<std::string, StateMachineBehaviour::Factory> registry;
    return registry;
}
} // namespace

void StateMachineBehaviour::Register(const std::string& typeName, Factory factory) {
    if (typeName.empty() || !factory)
        throw std::invalid_argument("a state behaviour type needs a name and a factory");
    // Registering a name again replaces its factory.
    Registry()[typeName] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& typeName) {
    auto it = Registry().find(typeName);
    return it == Registry().end() ? nullptr : it->second();
}

} // namespace engine

/*
 * Looks up named resources through a map filled from the component's list, and shortens type names
 * for its error message.
 */
#include "game/data/StateResRef.h"

#include <typeinfo>

#include "engine/template/TypeRegistry.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<StateResRef>("StateResRef"), true);
} // namespace

std::shared_ptr<engine::Object> StateResRef::Find(const std::string& n) {
    (void)kRegistered;
    // Entries added to datas after the first lookup are not seen, because the map is filled once.
    if (!built_) {
        for (const auto& d : datas)
            map_[d.name] = d.obj;
        built_ = true;
    }
    auto it = map_.find(n);
    return it == map_.end() ? nullptr : it->second;
}

std::string StateResRef::SimpleNameOf(const engine::Object& obj) {
    std::string full = detail::DemangledName(typeid(obj));
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

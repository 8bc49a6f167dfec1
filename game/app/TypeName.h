#pragma once
#include <string>
#include <typeinfo>

namespace detail {
std::string DemangledName(const std::type_info& type);
}

// "Tessel::Scene::SceneMag" for the full name, "SceneMag" for the simple one.
template <typename T> std::string FullTypeName() {
    return detail::DemangledName(typeid(T));
}

template <typename T> std::string SimpleTypeName() {
    std::string full = FullTypeName<T>();
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

#pragma once
#include <stdexcept>
#include <string>

// The stored form of one talent or gear piece, in "talent_info" and "gear_info".
struct AttributeSaveInfo {
    int id = 0;
    int level = 0;
    int isUnlock = 0; // always 0; kept for the stored layout
    int pos = -1;     // the slot a gear piece is worn in; -1 otherwise

    bool operator==(const AttributeSaveInfo&) const = default;
};

// JSON members in declaration order; reading insists on every member being a whole number.
template <typename Json> void to_json(Json& j, const AttributeSaveInfo& v) {
    j = Json::object();
    j["id"] = v.id;
    j["level"] = v.level;
    j["isUnlock"] = v.isUnlock;
    j["pos"] = v.pos;
}

template <typename Json> void from_json(const Json& j, AttributeSaveInfo& v) {
    auto member = [&j](const char* name) {
        const auto& m = j.at(name);
        if (!m.is_number_integer())
            throw std::invalid_argument(std::string("member \"") + name + "\" is not a whole number");
        return m.template get<int>();
    };
    v.id = member("id");
    v.level = member("level");
    v.isUnlock = member("isUnlock");
    v.pos = member("pos");
}

/*
 * Reads one node of a parsed JSON document through an untyped pointer. Callers test the kind
 * first, then read with the matching As method, since the JSON library throws a type error when
 * the stored kind does not fit. At and Find return further views that point into the same
 * document, so walking down the tree copies no nodes.
 */
#include "engine/template/TemplateValue.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
using Json = nlohmann::ordered_json;
// The pointer must come from an ordered_json node, because the cast cannot check it. The ordered
// variant is what lets Keys return document order.
const Json& J(const void* p) {
    return *static_cast<const Json*>(p);
}
} // namespace

bool TemplateValue::IsNull() const {
    return J(json_).is_null();
}
bool TemplateValue::IsBool() const {
    return J(json_).is_boolean();
}
bool TemplateValue::IsNumber() const {
    return J(json_).is_number();
}
bool TemplateValue::IsInteger() const {
    const Json& j = J(json_);
    if (j.is_number_integer())
        return true;
    // 3.0 is a whole number too.
    if (j.is_number_float()) {
        double d = j.get<double>();
        return d == static_cast<double>(static_cast<int64_t>(d));
    }
    return false;
}
bool TemplateValue::IsString() const {
    return J(json_).is_string();
}
bool TemplateValue::IsArray() const {
    return J(json_).is_array();
}
bool TemplateValue::IsObject() const {
    return J(json_).is_object();
}

bool TemplateValue::AsBool() const {
    return J(json_).get<bool>();
}
int64_t TemplateValue::AsInt() const {
    const Json& j = J(json_);
    if (j.is_number_unsigned())
        return static_cast<int64_t>(j.get<uint64_t>());
    // A number written as 3.0 is stored as a float but passes IsInteger, so it is converted here
    // and gives 3.
    if (j.is_number_float())
        return static_cast<int64_t>(j.get<double>());
    return j.get<int64_t>();
}
double TemplateValue::AsDouble() const {
    return J(json_).get<double>();
}
std::string TemplateValue::AsString() const {
    return J(json_).get<std::string>();
}

size_t TemplateValue::Size() const {
    const Json& j = J(json_);
    // The library reports size 1 for a plain number or string; this returns 0 for anything that is
    // not a container.
    return j.is_array() || j.is_object() ? j.size() : 0;
}
TemplateValue TemplateValue::At(size_t index) const {
    return TemplateValue(&J(json_).at(index));
}

std::optional<TemplateValue> TemplateValue::Find(std::string_view key) const {
    const Json& j = J(json_);
    if (!j.is_object())
        return std::nullopt;
    auto it = j.find(std::string(key));
    if (it == j.end())
        return std::nullopt;
    return TemplateValue(&*it);
}

std::vector<std::string> TemplateValue::Keys() const {
    std::vector<std::string> keys;
    const Json& j = J(json_);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            keys.push_back(it.key());
    return keys;
}

std::string TemplateValue::Describe() const {
    std::string text = J(json_).dump();
    // Longer text is cut to 57 characters plus three dots, so 61 characters become 60.
    if (text.size() > 60)
        text = text.substr(0, 57) + "...";
    return text;
}

} // namespace engine

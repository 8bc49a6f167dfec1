#include "game/net/ApiEnvelope.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using nlohmann::json;

// The envelope's "code" as an integer: absent or null is 0; a number or a decimal text is taken; anything
// else cannot be read and counts as a parse failure.
int ReadCode(const json& root) {
    auto it = root.find("code");
    if (it == root.end() || it->is_null())
        return 0;
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            throw std::out_of_range("code out of range");
        return static_cast<int>(v);
    }
    if (it->is_number_unsigned())
        throw std::out_of_range("code out of range");
    if (it->is_number_float()) {
        double d = it->get<double>();
        if (!(d > std::numeric_limits<int>::min() - 1.0 && d < std::numeric_limits<int>::max() + 1.0))
            throw std::out_of_range("code out of range");
        return static_cast<int>(d);
    }
    if (it->is_string())
        return std::stoi(it->get<std::string>()); // throws on text that is not a number
    throw std::invalid_argument("code is not a number");
}

std::string ReadText(const json& root, const char* member) {
    auto it = root.find(member);
    if (it == root.end() || it->is_null())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

} // namespace

std::optional<ApiEnvelope> ApiEnvelope::Parse(const std::string& text) {
    try {
        const json root = json::parse(text);
        if (!root.is_object())
            return std::nullopt;
        ApiEnvelope envelope;
        envelope.code = ReadCode(root);
        if (envelope.code > 0)
            envelope.msg = ReadText(root, "msg");
        return envelope;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

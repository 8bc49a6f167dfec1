#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A read-only view of one value of a parsed template or data asset. It keeps the JSON library out of the
// headers every component includes; the document it views must outlive it.
class TemplateValue {
public:
    explicit TemplateValue(const void* json) : json_(json) {}

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const;
    std::string AsString() const;

    // Arrays.
    size_t Size() const;
    TemplateValue At(size_t index) const;
    // Objects: the member of that name, and every member name in document order.
    std::optional<TemplateValue> Find(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // The value as short JSON text, for messages.
    std::string Describe() const;
    const void* raw() const { return json_; }

private:
    const void* json_;
};

} // namespace engine

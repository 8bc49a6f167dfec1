#pragma once
#include <map>

#include "game/data/AttributeType.h"

// Sums of talent and gear values per attribute.
class AttributeData {
public:
    void AddAttribute(AttributeType type, float value) { values[type] += value; }
    float GetValueByType(AttributeType type) const {
        auto it = values.find(type);
        return it == values.end() ? 0.0f : it->second;
    }
    void RemoveValueByType(AttributeType type) { values.erase(type); }
    void ClearAll() { values.clear(); }

    // Every sum held, in enumeration order.
    const std::map<AttributeType, float>& Values() const { return values; }
    size_t Count() const { return values.size(); }

private:
    std::map<AttributeType, float> values;
};

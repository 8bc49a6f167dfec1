#include "game/data/GoldMineTileModel.h"

#include <cstdint>
#include <limits>

int GoldMineTileModel::coinByHour() const {
    const float perHour = static_cast<float>(static_cast<int64_t>(workersCount) * income) * 400.0f;
    // A table typo must not turn into undefined behaviour: clamp to what an int holds.
    if (perHour >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (perHour <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(perHour);
}

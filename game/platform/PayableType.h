#pragma once
#include <cstdint>

// What a store pack grants.
enum class PayableType : std::int32_t {
    Gems = 0,
    Coins = 1,
};

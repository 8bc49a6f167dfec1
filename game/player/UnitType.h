#pragma once
#include <cstdint>

// What a price or a reward is paid in.
enum class UnitType : int32_t { Coin = 0, Diamond = 1, Prop = 2, Points = 3, Contract = 4 };

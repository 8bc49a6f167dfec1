#pragma once

// How a skill, talent or gear value is shown (see Utils::FormatByType).
enum class ValueFormatType {
    None = 0,
    Percentage = 1,
    Second = 2,
    NegativeNone = 3,
    NegativePercentage = 4,
    NegativeSecond = 5,
};

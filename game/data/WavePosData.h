#pragma once
#include "game/data/ICustomConvert.h"
#include "game/data/SoldierData.h"

// One enemy group of a defend level, and the converter of its cells ("count,unitId,level[,pause]").
class WavePosData : public CsvHandle::ICustomConvert {
public:
    int count = 0;
    SoldierData data;
    // Seconds to wait after the group; -1 when not given, and the battle draws the pause.
    float nextInterval = -1;
    bool isBoss = false;

    WavePosData() = default;
    WavePosData(int c, float intervalStart, SoldierData data);

    // A group from its cell; an empty cell is an empty group. Throws CsvHandle::ConvertError for a cell
    // with fewer than three parts or a part that is not a number.
    std::any Parse(std::type_index infoPropertyType, const std::string& csvStr) override;
    static CsvHandle::CustomConvertAttribute ConvertAttribute();
};

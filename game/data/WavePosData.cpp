/*
 * Turns a level cell's text into an enemy group. The cell is split at commas, each needed part is
 * trimmed and converted, and the unit's stats are then looked up by id and level.
 */
#include "game/data/WavePosData.h"

#include <charconv>

#include "game/data/BaseTypeConvert.h"
#include "game/data/IDS.h"

namespace {

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(ws) - b + 1));
}

template <typename V> V PartAs(const std::string& part, const std::string& cell) {
    const std::string text = Trim(part);
    if (text.empty())
        throw CsvHandle::ConvertError("group '" + cell + "' has an empty part");
    CsvHandle::BaseTypeConvert base;
    return std::any_cast<V>(base.Parse(typeid(V), text));
}

} // namespace

// The boss flag reads the member data, so data must stay declared before isBoss: members
// initialise in declaration order.
WavePosData::WavePosData(int c, float intervalStart, SoldierData d)
    : count(c), data(std::move(d)), nextInterval(intervalStart), isBoss(IDS::IsBoss(data.heroId)) {}

std::any WavePosData::Parse(std::type_index, const std::string& csvStr) {
    if (csvStr.empty())
        return WavePosData();
    std::vector<std::string> parts;
    size_t start = 0;
    // A trailing comma leaves an empty last part, so "5,101,3," has four parts and fails on the
    // pause.
    for (size_t pos; (pos = csvStr.find(',', start)) != std::string::npos; start = pos + 1)
        parts.push_back(csvStr.substr(start, pos - start));
    parts.push_back(csvStr.substr(start));
    if (parts.size() < 3)
        throw CsvHandle::ConvertError("group '" + csvStr + "' needs count, unit id and level");
    const int c = PartAs<int32_t>(parts[0], csvStr);
    const int heroId = PartAs<int32_t>(parts[1], csvStr);
    const int lv = PartAs<int32_t>(parts[2], csvStr);
    // Parts after the fourth are ignored.
    const float pause = parts.size() > 3 ? PartAs<float>(parts[3], csvStr) : -1.0f;
    // Building the stats reads the unit and attribute tables, which must be registered before any
    // cell is parsed.
    return WavePosData(c, pause, SoldierData(heroId, lv));
}

CsvHandle::CustomConvertAttribute WavePosData::ConvertAttribute() {
    return {{typeid(WavePosData)}, false};
}

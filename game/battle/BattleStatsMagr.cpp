/*
 * Adds up amounts per side, unit id and type in two running maps. CalRate works out the shares and
 * moves each running map into its last-battle slot. Both GetData forms read those slots, so
 * amounts added later stay unseen until the next CalRate.
 */
#include "game/battle/BattleStatsMagr.h"

void BattleStatsMagr::ResetData() {
    _data_self.clear();
    _data_enemy.clear();
}

void BattleStatsMagr::Clear() {
    ResetData();
    _data_last_self.reset();
    _data_last_enemy.reset();
}

void BattleStatsMagr::AddData(bool self, int id, float val, EStatsType t) {
    UnitMap& map = self ? _data_self : _data_enemy;
    // A unit's first amount of a type creates its entry at zero, so nothing has to be registered
    // beforehand.
    Data& d = map[id][t];
    d.id = id;
    d.type = t;
    d.val += val;
}

void BattleStatsMagr::CalRate(UnitMap& running, std::optional<UnitMap>& last) {
    std::map<EStatsType, float> totals;
    for (const auto& [id, types] : running)
        for (const auto& [type, d] : types)
            totals[type] += d.val;
    for (auto& [id, types] : running)
        for (auto& [type, d] : types) {
            const float sum = totals[type];
            // Amounts of 30 and 10 of one type give rates 0.75 and 0.25; a zero total gives 0
            // instead of a division by zero.
            d.rate = sum != 0 ? d.val / sum : 0.0f;
        }
    last = std::move(running);
    // Moving from a map leaves its contents unspecified, so the next battle needs this explicit
    // empty one.
    running = UnitMap{};
}

void BattleStatsMagr::CalRate() {
    CalRate(_data_self, _data_last_self);
    CalRate(_data_enemy, _data_last_enemy);
}

std::map<int, BattleStatsMagr::Data> BattleStatsMagr::GetData(bool self, EStatsType t) {
    std::map<int, Data> out;
    const std::optional<UnitMap>& last = self ? _data_last_self : _data_last_enemy;
    if (!last)
        return out;
    for (const auto& [id, types] : *last)
        if (auto it = types.find(t); it != types.end())
            out[id] = it->second;
    return out;
}

std::optional<BattleStatsMagr::TypeMap> BattleStatsMagr::GetData(bool self, int id) {
    const std::optional<UnitMap>& last = self ? _data_last_self : _data_last_enemy;
    if (!last)
        return std::nullopt;
    auto it = last->find(id);
    if (it == last->end())
        return std::nullopt;
    return it->second;
}

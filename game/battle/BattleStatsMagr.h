#pragma once
#include <map>
#include <optional>

// What a battle figure counts; only Atk is recorded by the battle.
enum class EStatsType { Atk = 0, Cure = 1, Defense = 2 };

// Per-unit damage figures of a battle for the statistics screen: the running battle's, and the last
// finished battle's with each unit's share of its side's total.
class BattleStatsMagr {
public:
    struct Data {
        int id = 0;
        EStatsType type = EStatsType::Atk;
        // Accumulated amount.
        float val = 0;
        // Share of the side's total for this type.
        float rate = 0;
    };
    using TypeMap = std::map<EStatsType, Data>;
    using UnitMap = std::map<int, TypeMap>;

    // Forgets the running battle's figures (the last battle's stay).
    static void ResetData();
    static void AddData(bool self, int id, float val, EStatsType t);
    // Ends the running battle: shares per side and type, then the running maps become the last ones.
    static void CalRate();
    // The last battle's entries of type t by unit id; empty before any battle has ended.
    static std::map<int, Data> GetData(bool self, EStatsType t);
    // The last battle's figures of unit id, or none.
    static std::optional<TypeMap> GetData(bool self, int id);

    // Forgets everything, the last battle included (tests, a new run).
    static void Clear();

private:
    static void CalRate(UnitMap& running, std::optional<UnitMap>& last);

    static inline UnitMap _data_self;
    static inline UnitMap _data_enemy;
    static inline std::optional<UnitMap> _data_last_self;
    static inline std::optional<UnitMap> _data_last_enemy;
};

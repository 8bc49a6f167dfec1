/*
 * Turns the player record into one line of JSON and back, and fills in a new player's holdings.
 * Writing goes list by list through the free ToJson functions; reading goes through ListFrom,
 * which hands each element to TileFrom, SoldierFrom or HeroFrom, and these fetch members with Int
 * and Bool. A value of the wrong kind throws BadRecord, and FromJson turns that into an empty
 * result, so a caller gets a whole record or none. The member names in the writing and reading
 * functions must match, since a name that is not found silently takes its default.
 */
#include "game/player/PlayerData.h"

#include <cmath>

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

// A value the record cannot take; the whole text is then not a record.
struct BadRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Int(const Json& j, const char* name, int fallback) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return fallback;
    if (it->is_number_integer()) {
        // The parser stores numbers without a minus sign as unsigned, so the two kinds are
        // range-checked apart, each in its own 64-bit type before the narrowing cast.
        if (it->is_number_unsigned()) {
            auto v = it->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(v);
        } else {
            auto v = it->get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
    } else if (it->is_number_float()) {
        // A whole number written with a decimal point still names the same number.
        double d = it->get<double>();
        // The range first: converting a value past any integer's range is undefined.
        if (d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max() &&
            d == std::trunc(d))
            return static_cast<int>(d);
    }
    throw BadRecord(std::string("member ") + name + " is not a whole number");
}

bool Bool(const Json& j, const char* name, bool fallback) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        throw BadRecord(std::string("member ") + name + " is not true or false");
    return it->get<bool>();
}

// find on something that is not an object reports the member as missing, so without this check a
// stray number in a list would become an element full of defaults.
const Json& Object(const Json& j) {
    if (!j.is_object())
        throw BadRecord("an element is not an object");
    return j;
}

Json ToJson(const TileData& t) {
    // A brace list of pairs that start with a string becomes a JSON object, and ordered_json keeps
    // the pairs in this order.
    return Json{{"id", t.id},
                {"buildingType", static_cast<int>(t.buildingType)},
                {"lv", t.lv},
                {"pos", t.pos},
                {"canSwap", t.canSwap}};
}

Json ToJson(const PlayerSoldierData& s) {
    return Json{{"id", s.id},
                {"level", s.level},
                {"maxLevel", s.maxLevel},
                {"count", s.count},
                {"maxCount", s.maxCount}};
}

Json ToJson(const HeroData& h) {
    return Json{{"heroId", h.heroId}, {"lv", h.lv}, {"unlock", h.unlock}, {"pos", h.pos}};
}

TileData TileFrom(const Json& j) {
    // A default-built element supplies the fallbacks, so they are stated only in the struct.
    const TileData d;
    Object(j);
    return TileData(Int(j, "id", d.id),
                    static_cast<BuildingType>(Int(j, "buildingType", static_cast<int>(d.buildingType))),
                    Int(j, "lv", d.lv), Int(j, "pos", d.pos), Bool(j, "canSwap", d.canSwap));
}

PlayerSoldierData SoldierFrom(const Json& j) {
    const PlayerSoldierData d;
    Object(j);
    return PlayerSoldierData(Int(j, "id", d.id), Int(j, "level", d.level), Int(j, "maxLevel", d.maxLevel),
                             Int(j, "count", d.count), Int(j, "maxCount", d.maxCount));
}

HeroData HeroFrom(const Json& j) {
    const HeroData d;
    Object(j);
    return HeroData(Int(j, "heroId", d.heroId), Int(j, "lv", d.lv), Bool(j, "unlock", d.unlock),
                    Int(j, "pos", d.pos));
}

// An absent or null list reads as empty, but one bad element throws and fails the whole record.
template <typename T, typename F> std::vector<T> ListFrom(const Json& doc, const char* name, F element) {
    std::vector<T> list;
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null())
        return list;
    if (!it->is_array())
        throw BadRecord(std::string("member ") + name + " is not a list");
    for (const auto& item : *it)
        list.push_back(element(item));
    return list;
}

// The number must take up the whole text: "12" gives 12, "-1" gives -1, "12a" and "" throw.
// from_chars stops at the first foreign character, hence the test of ptr.
int SlotNumber(const std::string& text) {
    int slot = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), slot);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
        throw BadRecord("slot \"" + text + "\" is not a number");
    return slot;
}

} // namespace

void PlayerData::SetDefaultData() {
    const BuildingType kinds[] = {BuildingType::GoldMine,
                                  BuildingType::Repairer,
                                  BuildingType::TownHall,
                                  BuildingType::MysteriousCrystal_Blue,
                                  BuildingType::Guardhouse_Archer,
                                  BuildingType::Guardhouse_Infantry,
                                  BuildingType::MysteriousCrystal_Yellow,
                                  BuildingType::Market};
    // Ids run from 1 to 8 in the order of the list above; each building starts at level 0.
    int id = 1;
    for (BuildingType type : kinds) {
        // The gold mine stands on place 0 from the start and stays there.
        const bool isGoldMine = type == BuildingType::GoldMine;
        buildings.emplace_back(id++, type, 0, isGoldMine ? 0 : -1, !isGoldMine);
    }

    // The first card is the footman, a kind the troop cards can send, so a new player's battles show the card
    // panel and its energy from the start; the other cards wait at level 0.
    soldiers.emplace_back(20001, 1, 20, 2, 2);
    for (int id : {2, 3, 6, 4, 5})
        soldiers.emplace_back(id, 0, 0, 0, 0);

    // unlock is true for each kind here, but level 0 means not owned: just 1, 30001, 30002 and
    // 30009 start at level 1, in slots 0 to 3.
    heroes.emplace_back(1, 1, true, 0);
    for (int id : {20001, 20007, 20009, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008})
        heroes.emplace_back(id, 0, true, -1);
    heroes.emplace_back(30001, 1, true, 1);
    heroes.emplace_back(30002, 1, true, 2);
    for (int id = 30003; id <= 30008; ++id)
        heroes.emplace_back(id, 0, true, -1);
    heroes.emplace_back(30009, 1, true, 3);
    for (int id = 30010; id <= 30013; ++id)
        heroes.emplace_back(id, 0, true, -1);
}

std::string PlayerData::ToJson() const {
    Json doc = Json::object();
    // Created as an array first, so an empty list is written as [] and not as null.
    doc["buildings"] = Json::array();
    // The leading :: reaches the free functions; a plain ToJson would find this member, which
    // takes no argument.
    for (const auto& t : buildings)
        doc["buildings"].push_back(::ToJson(t));
    doc["soldiers"] = Json::array();
    for (const auto& s : soldiers)
        doc["soldiers"].push_back(::ToJson(s));
    doc["heroes"] = Json::array();
    for (const auto& h : heroes)
        doc["heroes"].push_back(::ToJson(h));
    doc["invadeConfig"] = Json::object();
    // JSON keys are text, so slot 3 is written as "3" and SlotNumber turns it back.
    for (const auto& [slot, card] : invadeConfig)
        doc["invadeConfig"][std::to_string(slot)] = ::ToJson(card);
    return doc.dump();
}

std::optional<PlayerData> PlayerData::FromJson(const std::string& text) {
    // With exceptions off, broken text gives a discarded value instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    try {
        PlayerData data;
        data.buildings = ListFrom<TileData>(doc, "buildings", TileFrom);
        data.soldiers = ListFrom<PlayerSoldierData>(doc, "soldiers", SoldierFrom);
        data.heroes = ListFrom<HeroData>(doc, "heroes", HeroFrom);
        if (auto it = doc.find("invadeConfig"); it != doc.end() && !it->is_null()) {
            if (!it->is_object())
                throw BadRecord("member invadeConfig is not an object");
            for (const auto& [slot, card] : it->items())
                data.invadeConfig[SlotNumber(slot)] = SoldierFrom(card);
        }
        return data;
    } catch (const BadRecord&) {
        return std::nullopt;
    }
}

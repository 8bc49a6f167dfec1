#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/player/HeroData.h"
#include "game/player/PlayerSoldierData.h"
#include "game/player/TileData.h"

// The record of what the player has built and recruited, kept in "PlayerData.json". Members are written in
// this order.
class PlayerData {
public:
    std::vector<TileData> buildings;
    std::vector<PlayerSoldierData> soldiers;
    // Every unit kind the player can own: the wall, towers, soldier kinds and heroes.
    std::vector<HeroData> heroes;
    // A line-up by slot number that no operation fills; entries read from a file are written back unchanged.
    std::map<int, PlayerSoldierData> invadeConfig;

    // Appends the new player's buildings, soldier cards and unit kinds to whatever the record holds.
    void SetDefaultData();

    // One line of JSON without white space.
    std::string ToJson() const;
    // The record in `text`, or nothing when the text is not such a record (not JSON, not an object, a member
    // of the wrong kind). Members the text lacks keep their empty values; members it has in addition are
    // ignored.
    static std::optional<PlayerData> FromJson(const std::string& text);

    bool operator==(const PlayerData&) const = default;
};

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/app/ClassSingleton.h"
#include "game/player/PlayerData.h"

// Owns the player record and its file, "PlayerData.json" in the data directory. Every change is saved whole,
// atomically: a save never leaves a torn or empty file, and a failed save keeps the previous one.
class PlayerDataManager : public ClassSingleton<PlayerDataManager> {
public:
    static constexpr const char* FileName = "PlayerData.json";

    // The record; present from the first load on.
    std::optional<PlayerData> playerData;
    // True while a load or save runs.
    bool operating = false;

    // Start-up: loads the record, starts the experience manager and adds the console commands.
    void InitData();

    // Reads the file. No file or an empty one gives the new player's record (nothing is written until the
    // first save). A file that does not hold a record is moved aside and the defaults are used; a record
    // without buildings gets the defaults appended.
    void LoadSavedData();
    // Saves the whole record: inside a frame at the frame's end (however many changes the frame made),
    // outside one at once. False when it will not be saved (no record, a load or save running) or when a save
    // done at once failed (the damaged file could not be moved aside, or the write failed; reported on
    // stderr). A failed save keeps the record in memory and is tried again.
    bool SavePlayerData();

    TileData* GetBuildingDataByPos(int pos);
    void SetBuildingPosToNull(int pos);
    int GetBuildingLevel(int id) const;
    int UpgradeBuildingLevel(int id);

    int GetHeroLevel(int id) const;
    int UpgradeHeroLevel(int id);
    HeroData* GetHeroDataByPos(int pos);
    void SetHeroPosToNull(int pos);
    // The placed (pos >= 0) and owned (lv > 0) unit kinds, in record order.
    std::vector<HeroData*> GetConfigHeroes();
    std::vector<HeroData*> GetAllHeroes();

    // The heroes' mana capacity: the wall's growth formula for attack at the wall's level.
    float GetMaxMp() const;
    float MpRestoreSpeed() const { return 1.0f; }

    int GetWallArcherLv() const;
    void AddWallArcherLv();

    // "<data directory>//PlayerData.json", the name as the game has always built it.
    static std::string FilePath();

private:
    friend class ClassSingleton<PlayerDataManager>;
    PlayerDataManager();

    void AddCommands();
    bool WriteRecord();
    // Values no play can reach (negative levels, counts or places, a second entry of one id) are clamped
    // or dropped with a warning, so the rest of the game only meets what the tables allow.
    static void Sanitise(PlayerData& data);
    // A record saved before the game had some unit kinds (new towers, new heroes) gets them appended, not
    // owned and not placed, so they can be bought; nothing else in it changes.
    static void AddMissingUnitKinds(PlayerData& data);

    int saveId = 0;
    // Changed since the last write.
    bool dirty = false;

    // A damaged file that could not be moved aside: saving would destroy the only copy.
    bool keepDamagedFile = false;
};

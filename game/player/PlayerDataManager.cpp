/*
 * Holds the player record in memory, loads it from its file and writes it back. InitData comes
 * first: its load ends either with the defaults or with the stored record after Sanitise and
 * AddMissingUnitKinds. Changes are made in memory, then SavePlayerData marks the record dirty and
 * asks the save queue, which is given WriteRecord as its callback. The operating flag keeps a load
 * and a write from running inside each other, and keepDamagedFile blocks writing while the file on
 * disk could be neither read nor moved aside.
 */
#include "game/player/PlayerDataManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Quarantine.h"
#include "engine/io/SaveQueue.h"
#include "engine/log/Log.h"
#include "game/app/DebugCommand.h"
#include "game/data/SoldierAttCalModel.h"
#include "game/data/SoldierAttStepModel.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PlayerExpManager.h"
#include "game/player/PrefKeys.h"

namespace {

// Empty text counts as blank too. The unsigned char matters because isspace is undefined for
// negative values other than EOF.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Clears the flag however the scope is left.
struct Operating {
    // The destructor sets false rather than the earlier value, so two must not be nested; the
    // functions that create one return early while the flag is set.
    explicit Operating(bool& flag) : flag(flag) { flag = true; }
    ~Operating() { flag = false; }
    bool& flag;
};

} // namespace

namespace {

void Warn(const std::string& what) {
    engine::Log::WarnAlways("the player record " + PlayerDataManager::FilePath() + ": " + what);
}

// Keeps the first entry of each id; later ones are dropped with a warning.
template <typename T, typename Id> void KeepFirstOfEach(std::vector<T>& list, Id id, const char* what) {
    std::vector<int> seen;
    std::vector<T> kept;
    for (T& item : list) {
        const int key = id(item);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            Warn(std::string("a second ") + what + " " + std::to_string(key) + " is dropped");
            continue;
        }
        seen.push_back(key);
        kept.push_back(std::move(item));
    }
    list = std::move(kept);
}

void AtLeast(int& value, int low, const std::string& what) {
    if (value >= low)
        return;
    Warn(what + " was " + std::to_string(value) + "; it is set to " + std::to_string(low));
    value = low;
}

} // namespace

// Buildings are told apart by type, not by their id, because level lookups and upgrades search by
// type. A place or slot of -1 is valid and means not placed; lower values are raised to -1.
void PlayerDataManager::Sanitise(PlayerData& data) {
    KeepFirstOfEach(
        data.buildings, [](const TileData& b) { return static_cast<int>(b.buildingType); },
        "building of type");
    KeepFirstOfEach(
        data.heroes, [](const HeroData& h) { return h.heroId; }, "unit kind");
    KeepFirstOfEach(
        data.soldiers, [](const PlayerSoldierData& s) { return s.id; }, "soldier card");
    for (TileData& b : data.buildings) {
        const std::string name = "building " + std::to_string(static_cast<int>(b.buildingType));
        AtLeast(b.lv, 0, name + " level");
        AtLeast(b.pos, -1, name + " place");
    }
    for (HeroData& h : data.heroes) {
        const std::string name = "unit " + std::to_string(h.heroId);
        AtLeast(h.lv, 0, name + " level");
        AtLeast(h.pos, -1, name + " slot");
    }
    for (PlayerSoldierData& s : data.soldiers) {
        const std::string name = "soldier card " + std::to_string(s.id);
        AtLeast(s.level, 0, name + " level");
        AtLeast(s.maxLevel, 0, name + " top level");
        AtLeast(s.count, 0, name + " count");
        AtLeast(s.maxCount, 0, name + " top count");
    }
}

// A kind that a new player starts with is still added unowned: a record without 30009 gets it at
// level 0 and slot -1, so it cannot land in a slot that is in use.
void PlayerDataManager::AddMissingUnitKinds(PlayerData& data) {
    PlayerData fresh;
    fresh.SetDefaultData();
    for (const HeroData& kind : fresh.heroes) {
        const bool held = std::any_of(data.heroes.begin(), data.heroes.end(),
                                      [&](const HeroData& h) { return h.heroId == kind.heroId; });
        if (!held)
            data.heroes.emplace_back(kind.heroId, 0, kind.unlock, -1);
    }
}

std::string PlayerDataManager::FilePath() {
    return engine::Application::persistentDataPath() + "//" + FileName;
}

void PlayerDataManager::InitData() {
    LoadSavedData();
    PlayerExpManager::Instance().Init();
    AddCommands();
}

namespace {

// Raises `lv` when the attribute table has numbers for the next level.
void RaiseWhenNextLevelExists(int unitId, int& lv) {
    // Level 4 rises to 5 only if the table has a row for this unit at 5; with no such row, or no
    // table, lv stays. The table thus sets the top level.
    auto table = Tessel::Table::Table_SoldierAttribute::Ins();
    if (table && table->GetModel(unitId, lv + 1))
        ++lv;
}

} // namespace

// Returns the level after the call, raised or not, so a caller that must know compares it with the
// level before. 0 also stands for a building that is not in the record.
int PlayerDataManager::UpgradeBuildingLevel(int id) {
    if (!playerData)
        return 0;
    for (auto& b : playerData->buildings) {
        if (static_cast<int>(b.buildingType) != id)
            continue;
        RaiseWhenNextLevelExists(id, b.lv);
        SavePlayerData();
        return b.lv;
    }
    return 0;
}

int PlayerDataManager::UpgradeHeroLevel(int id) {
    if (!playerData)
        return 0;
    for (auto& h : playerData->heroes) {
        if (h.heroId != id)
            continue;
        RaiseWhenNextLevelExists(id, h.lv);
        SavePlayerData();
        return h.lv;
    }
    return 0;
}

// Unit 1 is the wall. With initAtk 100 and atkAdd 10, a wall at level 3 gives 100 + 2 * 10 = 120.
float PlayerDataManager::GetMaxMp() const {
    auto table = Tessel::Table::Table<SoldierAttCalModel>::Ins();
    auto wall = table ? table->GetModel(1) : nullptr;
    if (!wall)
        return 0.0f;
    return wall->initAtk + static_cast<float>(GetHeroLevel(1) - 1) * wall->atkAdd;
}

void PlayerDataManager::LoadSavedData() {
    if (operating)
        return;
    // A new read decides both afresh: changes not yet written go with the old record, and the
    // block on writing is lifted unless this read sets it again.
    keepDamagedFile = false;
    dirty = false;
    const std::string path = FilePath();
    auto file = engine::AtomicFile::Read(path);
    if (file.status == engine::AtomicFile::ReadStatus::Missing || (file.ok() && Blank(file.text))) {
        playerData.emplace();
        playerData->SetDefaultData();
        return;
    }

    Operating running(operating);
    if (!file.ok()) {
        // There but not readable (permissions, not a regular file): not damage; it stays as it is, and
        // nothing is written over it.
        keepDamagedFile = true;
        playerData.emplace();
        playerData->SetDefaultData();
        return;
    }
    std::optional<PlayerData> loaded = PlayerData::FromJson(file.text);
    if (!loaded) {
        // An empty result means the file is still in place, so writing must stay blocked; once it
        // is moved aside, a new file can take its name.
        if (engine::Quarantine::MoveAside(path, "the player record").empty())
            keepDamagedFile = true;
        playerData.emplace();
        playerData->SetDefaultData();
        return;
    }
    // The defaults are appended before Sanitise, which keeps the first of each id: a stored 30001
    // at level 7 stays and the default at level 1 is dropped. Reversing the two steps would leave
    // both in the list.
    if (loaded->buildings.empty())
        loaded->SetDefaultData();
    Sanitise(*loaded);
    AddMissingUnitKinds(*loaded);
    playerData = std::move(loaded);
}

PlayerDataManager::PlayerDataManager() {
    saveId = engine::SaveQueue::Register(
        {FileName, [this] { return dirty && playerData.has_value(); }, [this] { return WriteRecord(); }});
}

bool PlayerDataManager::SavePlayerData() {
    if (operating || !playerData)
        return false;
    // Set before the queue is called, because the callback registered with it reads dirty to tell
    // whether there is work.
    dirty = true;
    return engine::SaveQueue::Save(saveId);
}

bool PlayerDataManager::WriteRecord() {
    if (operating || !playerData)
        return false;
    if (keepDamagedFile) {
        engine::Log::ErrorAlways("the player record " + FilePath() +
                                 " could not be read nor moved aside; it is not overwritten");
        return false;
    }
    Operating running(operating);
    // On failure dirty stays set, so the record still counts as unsaved and a later attempt can
    // write it.
    if (!engine::AtomicFile::Write(FilePath(), playerData->ToJson()))
        return false;
    dirty = false;
    return true;
}

// The pointer leads into the vector, so it holds only until the list grows or the record is loaded
// again. A pos of -1 would match the first building that is not placed, which is why
// SetBuildingPosToNull turns negative places away.
TileData* PlayerDataManager::GetBuildingDataByPos(int pos) {
    if (!playerData)
        return nullptr;
    for (auto& b : playerData->buildings)
        if (b.pos == pos)
            return &b;
    return nullptr;
}

void PlayerDataManager::SetBuildingPosToNull(int pos) {
    if (pos < 0)
        return;
    if (TileData* b = GetBuildingDataByPos(pos))
        b->pos = -1;
}

// id is the number of the building type, not the id member of TileData. 0 is returned for an
// unknown type as well as for a building at level 0.
int PlayerDataManager::GetBuildingLevel(int id) const {
    if (!playerData)
        return 0;
    for (const auto& b : playerData->buildings)
        if (static_cast<int>(b.buildingType) == id)
            return b.lv;
    return 0;
}

int PlayerDataManager::GetHeroLevel(int id) const {
    if (!playerData)
        return 0;
    for (const auto& h : playerData->heroes)
        if (h.heroId == id)
            return h.lv;
    return 0;
}

HeroData* PlayerDataManager::GetHeroDataByPos(int pos) {
    if (!playerData)
        return nullptr;
    for (auto& h : playerData->heroes)
        if (h.pos == pos)
            return &h;
    return nullptr;
}

// Changes memory only; the caller has to save afterwards.
void PlayerDataManager::SetHeroPosToNull(int pos) {
    if (pos < 0)
        return;
    if (HeroData* h = GetHeroDataByPos(pos))
        h->pos = -1;
}

// The pointers lead into the record itself, so edits through them change it, and they go stale
// when it is loaded again.
std::vector<HeroData*> PlayerDataManager::GetConfigHeroes() {
    std::vector<HeroData*> list;
    if (playerData)
        for (auto& h : playerData->heroes)
            if (h.pos >= 0 && h.lv > 0)
                list.push_back(&h);
    return list;
}

std::vector<HeroData*> PlayerDataManager::GetAllHeroes() {
    std::vector<HeroData*> list;
    if (playerData)
        for (auto& h : playerData->heroes)
            list.push_back(&h);
    return list;
}

// Lives in the preferences, apart from the record, so SavePlayerData does not cover it.
int PlayerDataManager::GetWallArcherLv() const {
    return CPlayerPrefs::GetInt(PrefKeys::WallArcherLv, PrefKeys::WallArcherLvDefault);
}

void PlayerDataManager::AddWallArcherLv() {
    CPlayerPrefs::SetInt(PrefKeys::WallArcherLv, GetWallArcherLv() + 1);
}

void PlayerDataManager::AddCommands() {
    using Tessel::DebugConsole::Command;
    using Tessel::DebugConsole::DC;
    DC::AddCommands({
        Command(
            "解锁全英雄和防御塔",
            [this] {
                if (!playerData)
                    return;
                // Units already owned keep their level; just those at 0 or below go to 1. No slot
                // is given.
                for (auto& h : playerData->heroes)
                    if (h.lv <= 0)
                        h.lv = 1;
                SavePlayerData();
            },
            false),
        Command(
            "解锁全建筑",
            [this] {
                if (!playerData)
                    return;
                for (auto& b : playerData->buildings)
                    if (b.lv <= 0)
                        b.lv = 1;
                SavePlayerData();
            },
            false),
    });
}

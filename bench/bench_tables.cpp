// Start-up cost of the data tables: every shipped table read and registered as the launcher does it.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "game/app/Binder.h"
#include "game/data/AttributeModel.h"
#include "game/data/AutoBattleModel.h"
#include "game/data/GoldMineTileModel.h"
#include "game/data/GuardHouseUnlockModel.h"
#include "game/data/HeroSkillModel.h"
#include "game/data/LevelDataModel.h"
#include "game/data/PlayerExpModel.h"
#include "game/data/SoldierAttCalModel.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/data/TableBindings.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/data/UpgradeCostModel.h"
#include "game/data/WallBuildingModel.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Tessel::Table;
using Tessel::Bind::Binder;

void UnBindAllTables() {
    Binder::UnBind<Table<HeroSkillModel>>();
    Binder::UnBind<Table<PlayerExpModel>>();
    Binder::UnBind<Table<AttributeModel>>();
    Binder::UnBind<Table<UpgradeCostModel>>();
    Binder::UnBind<Table<AutoBattleModel>>();
    Binder::UnBind<Table<SoldierModel>>();
    Binder::UnBind<Table<SoldierAttCalModel>>();
    Binder::UnBind<Table_SoldierAttribute>();
    Binder::UnBind<Table<GuardHouseUnlockModel>>();
    Binder::UnBind<Table<GoldMineTileModel>>();
    Binder::UnBind<Table<WallBuildingModel>>();
    Binder::UnBind<Table<LevelDataModel>>();
}

void UseShippedContent() {
    engine::Log::SetEnabled(false);
    engine::Application::SetContentPath(CD_CONTENT_DIR);
}

// The whole start-up step: read, parse and register all twelve tables.
void BM_BindAllTables(benchmark::State& state) {
    UseShippedContent();
    for (auto _ : state) {
        UnBindAllTables();
        BindAllTables();
        benchmark::DoNotOptimize(Table<LevelDataModel>::Ins());
    }
    auto levels = Table<LevelDataModel>::Ins();
    state.counters["levels"] = levels && levels->Data ? static_cast<double>(levels->Data->size()) : 0;
    UnBindAllTables();
}
BENCHMARK(BM_BindAllTables)->Unit(benchmark::kMillisecond);

// The level table alone, from text already in memory: 150 rows of quoted group cells, each group building
// its unit's numbers through the attribute table.
void BM_ParseLevelTable(benchmark::State& state) {
    UseShippedContent();
    BindAllTables();
    const auto text = engine::Resources::LoadText("Levels/LevelDataModel").value_or("");
    for (auto _ : state) {
        auto rows = CsvHandle::CsvHelper::ReadContent<LevelDataModel>(text, '#', "Levels/LevelDataModel");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    UnBindAllTables();
}
BENCHMARK(BM_ParseLevelTable)->Unit(benchmark::kMillisecond);

} // namespace

// What start-up reads besides the tables: level progress, the saved player record (a real file, written once
// by a first run) and the selected level's data.
void BM_StartupLoadsPlayerRecord(benchmark::State& state) {
    UseShippedContent();
    std::string dir =
        (std::filesystem::temp_directory_path() / ("cd-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    UnBindAllTables();
    BindAllTables();
    PlayerDataManager::Instance().LoadSavedData();
    PlayerDataManager::Instance().SavePlayerData();
    for (auto _ : state) {
        LevelManager::Instance().PreLoad();
        PlayerDataManager::Instance().LoadSavedData();
        LevelManager::Instance().Init();
    }
    UnBindAllTables();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupLoadsPlayerRecord)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

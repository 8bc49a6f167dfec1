/*
 * Gives the table tests a known starting point. SetUp remembers the current content path, points
 * the application at the fixture folder and clears the bindings. A test then binds what it needs,
 * through Register or a bulk call, and TearDown clears the bindings again before restoring the
 * path. The binder and the content path are process-wide, so whatever was left in them would reach
 * the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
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
#include "game/data/Table_SoldierAttribute.h"
#include "game/data/UpgradeCostModel.h"
#include "game/data/WallBuildingModel.h"

namespace data_tests {

// Points the content folder at a folder of small tables and forgets every table registration afterwards,
// so each test starts with an empty registry.
class TableFixture : public ::testing::Test {
protected:
    static std::string FixtureContent() { return std::string(CD_TEST_DIR) + "/game/data/fixtures/content"; }

    void SetUp() override {
        // The old path has to be read before the next line overwrites it, since TearDown has no
        // other source for it.
        savedContent_ = engine::Application::contentPath();
        engine::Application::SetContentPath(FixtureContent());
        UnBindAll();
    }
    void TearDown() override {
        UnBindAll();
        engine::Application::SetContentPath(savedContent_);
    }

    // Hands back the same pointer it binds, so a test can compare it with what Ins() later
    // returns.
    template <typename T> static std::shared_ptr<T> Register(std::shared_ptr<T> table) {
        Tessel::Bind::Binder::Bind<T>().To(table).ToSingle(Tessel::Bind::Binding::NONE_NAME);
        return table;
    }

    // The list is kept by hand: a table type that tests bind but that has no line here would stay
    // registered for the next test.
    static void UnBindAll() {
        using namespace Tessel::Table;
        using Tessel::Bind::Binder;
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

private:
    std::string savedContent_;
};

} // namespace data_tests

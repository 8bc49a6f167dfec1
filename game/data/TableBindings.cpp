/*
 * Builds the game's tables one after another and registers each as a single instance. Building a
 * table also reads its rows, so a table whose rows need another one must come after it.
 */
#include "game/data/TableBindings.h"

#include <memory>

#include "game/app/Binder.h"
#include "game/camp/GoldMineTile.h"
#include "game/data/ArmyType.h"
#include "game/data/AttributeModel.h"
#include "game/data/AutoBattleModel.h"
#include "game/data/BuildingType.h"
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

namespace {

// The arguments go to the table's constructor; with none, the table reads from the default folder
// under its model's CLASS_NAME.
template <typename TableType, typename... Args> void BindTable(Args&&... args) {
    using Tessel::Bind::Binder;
    using Tessel::Bind::Binding;
    Binder::Bind<TableType>()
        .To(std::make_shared<TableType>(std::forward<Args>(args)...))
        .ToSingle(Binding::NONE_NAME);
}

} // namespace

void BindAllTables() {
    using namespace Tessel::Table;
    const std::string buildingTiles = TableSetter::Path + "/BuildingTileModel";
    // Order matters: the level table converts its groups with the unit and attribute tables.
    BindTable<Table<HeroSkillModel>>();
    BindTable<Table<PlayerExpModel>>();
    BindTable<Table<AttributeModel>>();
    BindTable<Table<UpgradeCostModel>>();
    BindTable<Table<AutoBattleModel>>();
    BindTable<Table<SoldierModel>>();
    BindTable<Table<SoldierAttCalModel>>();
    // Its lookups fall back on the growth formulas and upgrade costs, both bound above.
    BindTable<Table_SoldierAttribute>();
    BindTable<Table<GuardHouseUnlockModel>>();
    BindTable<Table<GoldMineTile::Model>>(buildingTiles, CsvHandle::EnumName(BuildingType::GoldMine));
    // The resource name is passed explicitly because this model's CLASS_NAME is just "Model",
    // which would not lead to the wall's own file.
    BindTable<Table<WallBuildingModel>>(buildingTiles, CsvHandle::EnumName(ArmyType::Wall));
    BindTable<Table<LevelDataModel>>("Levels");
    Tessel::Bind::Binder::ReflectionAll();
}

/*
 * Sets up, starts and ends a group of archers together with the building that carries them.
 * InitData first lets the base take the tower's data, then creates the archers or refreshes those
 * it holds; StartBattle and GameOver run the base step and pass the call on. References are
 * checked at each use, since an archer may be gone by then.
 */
#include "game/battle/ArcherTowerBuilding.h"

#include "engine/template/TypeRegistry.h"
#include "game/data/IDS.h"
#include "game/ui/BloodStrand.h"

void ArcherTowerBuilding::Reflect(engine::TypeBuilder<ArcherTowerBuilding>& t) {
    t.Base<BuildingBase>().Field("points", &ArcherTowerBuilding::points);
}

void ArcherTowerBuilding::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    BuildingBase::InitData(data, enemySide, isRefresh);
    attacker = false;
    if (!isRefresh) {
        soldiers.clear();
        for (const auto& point : points) {
            engine::Transform* p = point.get();
            // Empty points are skipped, so soldiers can be shorter than points and indexes need
            // not match.
            if (!p)
                continue;
            SoldierBase* archer =
                CreateUnit(engine::Vector3::zero(), p, SoldierData(IDS::Archer, data.heroLv), isEnemy);
            if (!archer)
                continue;
            RemoveAgent(archer);
            archer->battleData = battleData;
            soldiers.emplace_back(archer);
        }
        return;
    }
    for (const auto& ref : soldiers)
        if (SoldierBase* archer = ref.get())
            archer->InitData(SoldierData(IDS::Archer, data.heroLv), isEnemy, true);
}

void ArcherTowerBuilding::StartBattle() {
    BuildingBase::StartBattle();
    for (const auto& ref : soldiers)
        if (SoldierBase* archer = ref.get()) {
            archer->StartBattle();
            if (BloodStrand* bar = archer->Bar())
                bar->gameObject()->SetActive(false);
        }
}

void ArcherTowerBuilding::GameOver(bool b) {
    // Once the tower has ended, a repeated call stops here and does not reach the archers again.
    if (State() == ERoleState::End)
        return;
    BuildingBase::GameOver(b);
    for (const auto& ref : soldiers)
        if (SoldierBase* archer = ref.get())
            archer->GameOver(b);
}

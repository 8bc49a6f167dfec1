/*
 * Fills a unit's battle stats from two registered tables: hit points, attack and rewards by id and
 * level, range, speed and armour by id alone. Either lookup may yield null, and its fields then
 * keep their defaults.
 */
#include "game/data/SoldierData.h"

#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"

SoldierData::SoldierData(int heroId, int lv) : heroId(heroId), heroLv(lv) {
    if (auto units = Tessel::Table::Table<SoldierModel>::Ins())
        soldierModel = units->GetModel(heroId);
    std::shared_ptr<SoldierAttStepModel> attributes;
    if (auto table = Tessel::Table::Table_SoldierAttribute::Ins())
        attributes = table->GetModel(heroId, lv);
    if (attributes) {
        exp = attributes->exp;
        killCoin = attributes->killCoin;
        battleData.hp = battleData.maxHp = attributes->hp;
        battleData.atk = attributes->atk;
    }
    if (soldierModel) {
        battleData.atkRange = soldierModel->atkRange;
        battleData.atkSpeed = soldierModel->atkSpeed;
        // The unit kind's armour: the defence buffs, the town's repairer and Doom Card scale it.
        battleData.defense = soldierModel->defense;
    }
    // Set outside both checks, so a unit found in neither table gets it too.
    battleData.cdRate = 1;
}

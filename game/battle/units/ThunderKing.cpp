/*
 * Leaves the king without a target and turns his cast into a row of timed guards. The guards take
 * his attack at that moment, are placed by SoldierUtil, then start fighting one by one with their
 * bars set to their life time.
 */
#include "game/battle/units/ThunderKing.h"

#include "game/battle/BattleManager.h"
#include "game/battle/HeroSkillManager.h"
#include "game/battle/SoldierUtil.h"
#include "game/battle/WallBuilding.h"
#include "game/battle/units/ThunderKingSummon.h"
#include "game/ui/BloodStrand.h"

void ThunderKing::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    AnimHeroBase::InitData(data, enemySide, isRefresh);
    HeroSkillManager::InitHeroSkill(*this);
    skillDamage = HeroSkillManager::CreateSkillDamage(*this);
}

void ThunderKing::FindLogic() {
    SetEnemy(nullptr);
}

void ThunderKing::ReleaseSkill(int index, float mpCost) {
    AnimHeroBase::ReleaseSkill(index, mpCost);
    HeroSkillManager::ShowCastEffect(*this, SKILL_EFFECT_NAME);
    SoldierData data(SUMMON_ID, 1);
    data.battleData.hp = SUMMON_HP;
    data.battleData.maxHp = SUMMON_HP;
    data.battleData.atk = battleData.atk;
    BattleManager* bm = BattleManager::Current();
    engine::Transform* parent = bm ? bm->createSoldierPos.get() : nullptr;
    const float wallWidth = WallBuilding::WallWidth();
    // gridSize is shared by whoever creates soldiers, so it is widened for this one call: a wall
    // 10 wide gives a row of 0.9 * 10 = 9.
    if (wallWidth > 0)
        SoldierUtil::gridSize = engine::Vector2(SUMMON_ROW_WIDTH * wallWidth, 1);
    const std::vector<SoldierBase*> summons =
        SoldierUtil::CreateSoldier(SUMMON_COUNT, SUMMON_COUNT, data, parent, false);
    // Put back before anything else, or the next units created would be laid out with the guards'
    // width.
    SoldierUtil::gridSize = SoldierUtil::originSize;
    for (SoldierBase* s : summons) {
        s->isTarget = true;
        s->OnlySetOneTarget = true;
        s->StartBattle();
        HeroSkillManager::ShowCastEffect(*s, SUMMON_EFFECT_NAME);
        if (BloodStrand* bar = s->Bar()) {
            const auto* guard = dynamic_cast<ThunderKingSummon*>(s);
            // The bar is filled with life time instead of health, since ThunderKingSummon::Update
            // drains it by frame time.
            bar->Init(guard ? guard->lifeTime : 0.0f, false, false);
            bar->ShowBloodProgress();
        }
    }
}

/*
 * Runs the castle wall and the archers on it. InitData sets the wall up for its level and, unless
 * it is a refresh, creates the archers; RefreshArcher brings them up to the player's current
 * archer level later. StartBattle and GameOver are passed on to the archers that still exist. Wall
 * width and height are static, shared by all walls.
 */
#include "game/battle/WallBuilding.h"

#include "game/battle/SoldierUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BuildingUtil.h"
#include "game/battle/GameEffectManager.h"
#include "game/battle/UnitHooks.h"
#include "game/battle/WallLvItem.h"
#include "game/data/IDS.h"
#include "game/data/Table.h"
#include "game/data/Table_SoldierAttribute.h"
#include "game/player/PlayerDataManager.h"
#include "game/ui/BloodStrand.h"

using engine::Vector3;

namespace {
void HideBar(SoldierBase* unit) {
    if (BloodStrand* bar = unit->Bar())
        bar->gameObject()->SetActive(false);
}
} // namespace

void WallBuilding::Reflect(engine::TypeBuilder<WallBuilding>& t) {
    t.Base<BuildingBase>()
        .Field("archersParent", &WallBuilding::archersParent)
        .Field("archerArea", &WallBuilding::archerArea)
        .Field("eb_lv", &WallBuilding::eb_lv);
}

void WallBuilding::Awake() {
    BuildingBase::Awake();
    SetWallWidth(archerArea.x);
    // The height is read when the hook is called, so it may be installed before InitData has
    // measured the wall. The function captures nothing and does not depend on this wall staying
    // alive.
    UnitHooks::wallHeight = [] { return WallBuilding::Height(); };
    // The wall comes with every battle scene, so it brings up the battle's effects and projectiles.
    GameEffectManager::InstallHooks();
}

void WallBuilding::InitData(const SoldierData& data, bool enemySide, bool isRefresh) {
    BuildingBase::InitData(data, enemySide, isRefresh);
    if (auto table = Tessel::Table::Table<Model>::Ins())
        _model = table->GetModel(data.heroLv);
    HideBar(this);
    for (WallLvItem* item : GetComponentsInChildren<WallLvItem>(true))
        item->SetUp(data.heroLv, isRefresh);
    eb_lv = data.heroLv;
    // The top of the box relative to the wall's origin: a box 4 high centred at 2 gives 4 * 0.5 +
    // 2 = 4.
    if (Height() <= 0)
        if (const engine::BoxCollider* box = _boxCollider.get())
            SetHeight(box->size().y * 0.5f + box->center().y);
    // A refresh leaves the archers alone; RefreshArcher updates them.
    if (!isRefresh) {
        archerCount = std::min(WALL_ARCHER_MAX_COUNT, WallArcherLevel());
        InitArcher();
    }
}

int WallBuilding::WallArcherLevel() {
    return PlayerDataManager::Instance().GetWallArcherLv();
}

SoldierData WallBuilding::ArcherData(int archerLevel) {
    SoldierData data(IDS::wallArcher, archerLevel);
    // Levels up to 20 use attack row 1, level 21 uses row 2 and level 25 row 6. Without a table or
    // row, the attack that came with the record stays.
    if (auto table = Tessel::Table::Table_SoldierAttribute::Ins())
        if (auto row = table->GetModel(IDS::wallArcher, std::max(archerLevel - ARCHER_ATK_LEVEL_OFFSET, 1)))
            data.battleData.atk = row->atk;
    return data;
}

void WallBuilding::InitArcher() {
    // This only drops the references. Archers that still stand must be destroyed first, as
    // RefreshArcher does, or they would stay on the wall untracked.
    archers.clear();
    const SoldierData record = ArcherData(WallArcherLevel());
    engine::Transform* parent = archersParent ? archersParent.get() : transform();
    // The slots are laid out for the full 20 whatever archerCount is, so a given slot stays in the
    // same place as archers are added.
    const auto slots =
        SoldierUtil::GetMatrixPos(WALL_ARCHER_MAX_COUNT, ARCHER_ROW, archerArea.x, archerArea.y);
    for (int index : SoldierUtil::GetIndexByDir(static_cast<int>(slots.size()), ARCHER_ROW, archerCount)) {
        if (index < 0 || index >= static_cast<int>(slots.size()))
            continue;
        SoldierBase* archer = CreateUnit(Vector3::zero(), parent, record, false);
        if (!archer)
            continue;
        archer->transform()->SetPosition(slots[static_cast<size_t>(index)] + parent->position());
        RemoveAgent(archer);
        archers.emplace_back(archer);
    }
}

// Skips archers whose object is gone and keeps the order of creation, which GetLastSoldier relies
// on.
std::vector<SoldierBase*> WallBuilding::LiveArchers() const {
    std::vector<SoldierBase*> out;
    for (const auto& ref : archers)
        if (SoldierBase* a = ref.get())
            out.push_back(a);
    return out;
}

void WallBuilding::RefreshArcher() {
    const int level = WallArcherLevel();
    archerCount = std::min(WALL_ARCHER_MAX_COUNT, level);
    const auto live = LiveArchers();
    // Above level 20 the count stays at 20, so the standing archers just take the new record.
    // Going from 4 to 5 changes the count, so all are destroyed and created anew in the new
    // filling order.
    if (static_cast<int>(live.size()) == archerCount) {
        const SoldierData record = ArcherData(level);
        for (SoldierBase* a : live)
            a->InitData(record, false, true);
        return;
    }
    for (SoldierBase* a : live)
        engine::Destroy(a->gameObject());
    InitArcher();
    if (engine::Transform* last = GetLastSoldier())
        if (UnitHooks::showEffect)
            if (engine::Behaviour* smoke = UnitHooks::showEffect("AppearSmoke", last->position(), last, 1))
                smoke->transform()->SetLocalPosition(Vector3::zero());
}

engine::Transform* WallBuilding::GetLastSoldier() const {
    const auto live = LiveArchers();
    const size_t n = live.size();
    if (n == 0)
        return nullptr;
    // A partial row fills outwards from its middle, so its newest archer is the last in the list.
    // The tenth archer of a row takes its left end, but a full row is listed from left to right,
    // so the newest is then the row's first: live[0] of 10, live[10] of 20.
    SoldierBase* a = n % ARCHER_ROW != 0 ? live.back() : live[n - ARCHER_ROW];
    return a->transform();
}

void WallBuilding::StartBattle() {
    isTarget = true;
    BuildingBase::StartBattle();
    // Hidden after the base call, so the bar ends up off whatever the base did with it.
    HideBar(this);
    if (BattleManager* bm = BattleManager::Current())
        bm->wallBuilding = this;
    if (onInitWallHp)
        onInitWallHp(battleData.maxHp, isEnemy);
    for (SoldierBase* a : LiveArchers()) {
        a->StartBattle();
        HideBar(a);
    }
}

void WallBuilding::GameOver(bool b) {
    // Once the wall is in its End state, neither the base nor the archers hear of a further call.
    if (State() == ERoleState::End)
        return;
    BuildingBase::GameOver(b);
    for (SoldierBase* a : LiveArchers())
        a->GameOver(b);
}

Vector3 WallBuilding::AttackPosFrom(Vector3 heroPos, const AttackView& view) {
    // Without a footprint there is nothing to clamp to, so the plain unit's attack position is
    // used.
    const BoxFootprint* box = Footprint();
    if (!box)
        return SoldierBase::AttackPosFrom(heroPos, view);
    Vector3 point = box->ClosestPos(heroPos);
    point.y = 0;
    return point;
}

float WallBuilding::radius() const {
    // The depth (z) counts, not the much longer width: a box 2 deep gives a radius of 1.
    if (const engine::BoxCollider* box = _boxCollider.get())
        return box->size().z * 0.5f;
    return SoldierBase::radius();
}

#include "game/battle/WallBuilding.h"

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
    if (Height() <= 0)
        if (const engine::BoxCollider* box = _boxCollider.get())
            SetHeight(box->size().y * 0.5f + box->center().y);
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
    if (auto table = Tessel::Table::Table_SoldierAttribute::Ins())
        if (auto row = table->GetModel(IDS::wallArcher, std::max(archerLevel - ARCHER_ATK_LEVEL_OFFSET, 1)))
            data.battleData.atk = row->atk;
    return data;
}

std::vector<int> WallBuilding::GetIndexByDir(int totalCount, int xCount, int count) {
    std::vector<int> out;
    if (count == 0 || xCount <= 0 || totalCount <= 0)
        return out;
    if (count < 0)
        count = totalCount;
    // Whole rows, left to right, while slots remain.
    int rowStart = 0;
    while (count >= xCount) {
        if (rowStart >= totalCount)
            return out;
        for (int i = 0; i < xCount && rowStart + i < totalCount; ++i)
            out.push_back(rowStart + i);
        count -= xCount;
        rowStart += xCount;
    }
    if (count == 0 || rowStart >= totalCount)
        return out;
    // The rest of the units stand centre out in the next row.
    const int size = totalCount - rowStart < xCount ? (totalCount - rowStart) % xCount : xCount;
    const int c = rowStart + size / 2;
    const size_t wanted = out.size() + static_cast<size_t>(count);
    out.push_back(c);
    for (int k = 1; out.size() < wanted; ++k) {
        out.push_back(c - k);
        if (out.size() < wanted)
            out.push_back(c + k);
    }
    return out;
}

std::vector<Vector3> WallBuilding::GetMatrixPos(int total, int xCount, float width, float height) {
    std::vector<Vector3> out;
    if (total <= 0 || xCount <= 0)
        return out;
    const int rows = (total + xCount - 1) / xCount;
    for (int i = 0; i < rows; ++i) {
        const float z = -height / 2 + (height / static_cast<float>(rows)) * (static_cast<float>(i) + 0.5f);
        const int n = std::min(xCount, total - xCount * i);
        const float cell = width / static_cast<float>(n);
        for (int j = 0; j < xCount; ++j)
            out.emplace_back(-width / 2 + cell * (static_cast<float>(j) + 0.5f), 0, z);
    }
    return out;
}

void WallBuilding::InitArcher() {
    archers.clear();
    const SoldierData record = ArcherData(WallArcherLevel());
    engine::Transform* parent = archersParent ? archersParent.get() : transform();
    const auto slots = GetMatrixPos(WALL_ARCHER_MAX_COUNT, ARCHER_ROW, archerArea.x, archerArea.y);
    for (int index : GetIndexByDir(static_cast<int>(slots.size()), ARCHER_ROW, archerCount)) {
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
    SoldierBase* a = n % ARCHER_ROW != 0 ? live.back() : live[n - ARCHER_ROW];
    return a->transform();
}

void WallBuilding::StartBattle() {
    isTarget = true;
    BuildingBase::StartBattle();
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
    if (State() == ERoleState::End)
        return;
    BuildingBase::GameOver(b);
    for (SoldierBase* a : LiveArchers())
        a->GameOver(b);
}

Vector3 WallBuilding::AttackPos(SoldierBase* hero) {
    const engine::BoxCollider* box = _boxCollider.get();
    if (!box || !hero)
        return SoldierBase::AttackPos(hero);
    Vector3 point = BuildingUtil::ClosestPos(hero->transform()->position(), box);
    point.y = 0;
    return point;
}

float WallBuilding::radius() const {
    if (const engine::BoxCollider* box = _boxCollider.get())
        return box->size().z * 0.5f;
    return SoldierBase::radius();
}

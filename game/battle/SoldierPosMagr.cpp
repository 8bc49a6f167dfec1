/*
 * Maps position numbers to the scene's deployment positions and passes battle start, hero
 * refreshes and taps on to them. AddMono fills the map and sets each position open or closed from
 * the wall level and the side; RefreshMonosEnable applies the same rule again to what is
 * registered. The other operations look positions up in that map, so a number does nothing until
 * its position has registered.
 */
#include "game/battle/SoldierPosMagr.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

#include "engine/template/TypeRegistry.h"
#include "game/app/Timer.h"
#include "game/battle/SoldierPosMono.h"
#include "game/battle/UnitHooks.h"
#include "game/data/ArmyType.h"
#include "game/data/RoleCategoryAsset.h"
#include "game/data/Table.h"
#include "game/data/WallBuildingModel.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/ui/Dialog.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SoldierPosMagr>("SoldierPosMagr"), true);
constexpr float kSmokeScale = 2;
} // namespace

SoldierPosMagr* SoldierPosMagr::Instance() {
    if (engine::World* world = engine::World::Current())
        for (SoldierPosMagr* grid : world->FindObjectsOfType<SoldierPosMagr>())
            if (!grid->monos.empty())
                return grid;
    return MonoSingleton<SoldierPosMagr>::Instance();
}

bool SoldierPosMagr::hasIns() {
    if (engine::World* world = engine::World::Current())
        for (SoldierPosMagr* grid : world->FindObjectsOfType<SoldierPosMagr>())
            if (!grid->monos.empty())
                return true;
    return MonoSingleton<SoldierPosMagr>::hasIns();
}

// Gives 0 without player data, table or row, which closes every position, since IsEnabled needs a
// number from 1 up to the count.
int SoldierPosMagr::GridCount() {
    (void)kRegistered;
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData)
        return 0;
    const int wallLevel = pdm.GetHeroLevel(1);
    auto table = Tessel::Table::Table<WallBuildingModel>::Ins();
    if (!table)
        return 0;
    auto row = table->GetModel(wallLevel);
    return row ? row->gridCount : 0;
}

void SoldierPosMagr::AddMono(SoldierPosMono* mono) {
    if (!mono)
        return;
    // Read again at each registration; RefreshMonosEnable reuses the value the last one left.
    enemy = LevelManager::isAttack;
    mono->Init(IsEnabled(mono->pos, GridCount(), enemy), enemy);
    // A later position with the same number replaces the earlier one.
    monos[mono->pos] = mono;
}

void SoldierPosMagr::RefreshMonosEnable() {
    const int grid = GridCount();
    for (auto& [pos, ref] : monos) {
        SoldierPosMono* mono = ref.get();
        if (!mono)
            continue;
        const bool enable = IsEnabled(pos, grid, enemy);
        // Compared before Init receives the new state, so only a change puffs: when the count goes
        // from 4 to 5, position 5 smokes and 1 to 4 do not.
        if (enable != mono->Clickable() && UnitHooks::showEffect)
            UnitHooks::showEffect("AppearSmoke", mono->transform()->position(), nullptr, kSmokeScale);
        mono->Init(enable, enemy);
    }
    TryShowPlacementGuide();
}

void SoldierPosMagr::TryShowPlacementGuide() {
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData || pdm.GetHeroLevel(1) != kPlacementGuideWallLevel ||
        CPlayerPrefs::GetBool(PrefKeys::GuidePosMono, false))
        return;
    SoldierPosMono* target = GetMono(kPlacementGuidePos);
    if (!target || target->Soldier())
        return;
    // The position may be gone when the delay ends, so the callback holds a Ref and tests it
    // first.
    engine::Ref<SoldierPosMono> at(target);
    Timer::Schedule(
        kPlacementGuideDelay,
        [at] {
            if (!at || Dialog::HasDialogShowing())
                return;
            DuriduriDragGuideDialog::ShowGuideAt(at->transform(), "Tap the grid to deploy a new hero");
        },
        this);
    // Stored on scheduling, not on showing, so another refresh during the delay does not queue a
    // second guide.
    CPlayerPrefs::SetBool(PrefKeys::GuidePosMono, true);
    CPlayerPrefs::Save();
}

void SoldierPosMagr::StartBattle() {
    // Walking a copy keeps this pass unaffected by positions that enter or leave the map while one
    // starts.
    const auto snapshot = monos;
    for (auto& [pos, ref] : snapshot)
        if (SoldierPosMono* mono = ref.get())
            mono->StartBattle();
}

void SoldierPosMagr::RefreshPos(int pos) {
    SoldierPosMono* mono = GetMono(pos);
    if (!mono)
        return;
    // Stays empty when the player has no hero at this number; CreateSelfHero is still called with
    // it.
    std::optional<HeroData> data;
    if (PlayerDataManager::Instance().playerData)
        if (HeroData* h = PlayerDataManager::Instance().GetHeroDataByPos(pos))
            data = *h;
    mono->CreateSelfHero(data);
}

bool SoldierPosMagr::CanSet(int pos, int id) const {
    SoldierPosMono* mono = GetMono(pos);
    if (!mono)
        return false;
    const RoleCategoryAsset* asset = RoleCategoryAsset::Instance();
    return asset && mono->roleCategory == asset->IsRoleCategory(static_cast<ArmyType>(id));
}

SoldierPosMono* SoldierPosMagr::GetMono(int pos) const {
    auto it = monos.find(pos);
    // Null both for an unknown number and for a registered position whose object no longer exists.
    return it == monos.end() ? nullptr : it->second.get();
}

int SoldierPosMagr::SoldierPosLayer() {
    // Names the layer only while it has no name, so an existing one is kept.
    if (engine::LayerMask::LayerToName(kSoldierPosLayer).empty())
        engine::LayerMask::SetLayerName(kSoldierPosLayer, "SoldierPos");
    return kSoldierPosLayer;
}

int SoldierPosMagr::PlaneLayer() {
    if (engine::LayerMask::LayerToName(kPlaneLayer).empty())
        engine::LayerMask::SetLayerName(kPlaneLayer, "Plane");
    return kPlaneLayer;
}

void SoldierPosMagr::Update() {
    if (inOut.Click() != GameInOut::ETouchType::Click)
        return;
    engine::Collider* hit = inOut.HitObj().collider;
    if (!hit || !hit->gameObject())
        return;
    // Found by interface, so whatever the tap hits must carry an IClick component on the
    // collider's own object.
    if (auto* clickable = hit->gameObject()->GetComponent<GameInOut::IClick>())
        clickable->Click3D();
}

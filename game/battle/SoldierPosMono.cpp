#include "game/battle/SoldierPosMono.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/AppEvent.h"
#include "game/app/Reg.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierUtil.h"
#include "game/data/IDS.h"
#include "game/player/PlayerDataManager.h"
#include "game/ui/BloodStrand.h"

#if __has_include("engine/nav/NavMeshAgent.h")
#include "engine/nav/NavMeshAgent.h"
#define CD_POS_HAS_NAV 1
#endif

namespace {
const bool kRegistered = (engine::RegisterComponent<SoldierPosMono>("SoldierPosMono"), true);
constexpr int kGuideHero = 30001;
} // namespace

SoldierBase* SoldierPosMono::Soldier() const {
    return soldier.get();
}

bool SoldierPosMono::Clickable() const {
    engine::Collider* c = collider.get();
    return c && c->enabled();
}

void SoldierPosMono::Bind() {
    (void)kRegistered;
    bound_ = true;
    if (!collider)
        collider = GetComponent<engine::Collider>();
    if (!heroContainer)
        if (engine::Transform* t = transform()->Find("heroContainer"))
            heroContainer = t;
    if (!heroContainer)
        heroContainer = transform();
}

void SoldierPosMono::Awake() {
    // Taps find the positions on their own layer, through the units standing on them.
    gameObject()->SetLayer(SoldierPosMagr::SoldierPosLayer());
    Bind();
    SoldierPosMagr::Instance()->AddMono(this);
}

void SoldierPosMono::Start() {
    if (!PlayerDataManager::Instance().playerData)
        return;
    for (HeroData* h : PlayerDataManager::Instance().GetConfigHeroes())
        if (h->pos == pos) {
            canDrag = true;
            CreateSelfHero(*h);
            return;
        }
}

void SoldierPosMono::Init(bool enable, bool enemySide) {
    if (!bound_)
        Bind();
    enemy = enemySide;
    EnableClick(enable);
}

void SoldierPosMono::EnableClick(bool enable) {
    if (engine::Collider* c = collider.get())
        c->SetEnabled(enable);
    placeholderShown = enable;
}

void SoldierPosMono::CreateSelfHero(const std::optional<HeroData>& data) {
    if (SoldierBase* standing = soldier.get()) {
        if (data && _data && _data->heroId == data->heroId && _data->lv == data->lv)
            return;
        engine::Destroy(standing->gameObject());
        soldier.Reset();
    }
    _data = data;
    if (!data)
        return;
    SoldierBase* unit = SoldierUtil::CreateSoldier(engine::Vector3::zero(), heroContainer.get(),
                                                   SoldierData(data->heroId, data->lv), enemy);
    if (!unit)
        return;
    // Enemies never choose a unit standing on the grid; it does not walk either.
    unit->isTarget = false;
#ifdef CD_POS_HAS_NAV
    if (engine::NavMeshAgent* a = unit->agent.get())
        engine::Destroy(a);
    unit->agent.Reset();
#endif
    const engine::Vector3 local = unit->transform()->localPosition();
    unit->transform()->SetLocalPosition(engine::Vector3(local.x, 0, -0.5f));
    soldier = unit;
}

void SoldierPosMono::Click3D() {
    if (enemy)
        return;
    if (!startBattle)
        return; // choosing what stands here belongs to the hero selection window
    SoldierBase* unit = soldier.get();
    if (!unit || roleCategory != RoleCategory::Hero)
        return;
    if (Core::Reg::IsInGuide && unit->soldierData.heroId != kGuideHero)
        return;
    unit->CheckReleaseSkill(0);
    Core::Reg::EventDispatcher().DispatchEvent(
        Core::Events::AppEvent(Core::Events::AppEventType::CLICK_HERO));
    Core::Reg::PlatformAPI().ReportRealTimeEvent("battle", "skill", std::to_string(unit->soldierData.heroId));
}

void SoldierPosMono::StartBattle() {
    startBattle = true;
    placeholderShown = false;
    SoldierBase* unit = soldier.get();
    if (!unit)
        return;
    unit->StartBattle();
    if (unit->HeroSkillInfo())
        if (BloodStrand* bar = unit->Bar()) {
            bar->Init(unit->MpCost(), unit->isEnemy, true);
            bar->ShowBloodProgress();
        }
}

void SoldierPosMono::GameOver(bool b) {
    if (SoldierBase* unit = soldier.get())
        unit->GameOver(b);
}

bool SoldierPosMono::CanSwap(const SoldierPosMono* other) const {
    return other && other->roleCategory == roleCategory;
}

void SoldierPosMono::UpdateData(engine::Transform* newHeroContainer, const std::optional<HeroData>& data) {
    if (newHeroContainer)
        heroContainer = newHeroContainer;
    _data = data;
    if (!data)
        return;
    _data->pos = pos;
    PlayerDataManager& pdm = PlayerDataManager::Instance();
    if (!pdm.playerData)
        return;
    for (HeroData& h : pdm.playerData->heroes)
        if (h.heroId == data->heroId)
            h.pos = pos;
    pdm.SavePlayerData();
}

void SoldierPosMono::ResetContent() {
    soldier.Reset();
    _data.reset();
    canDrag = false;
}

#include "game/battle/SoldierPosMono.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/AppEvent.h"
#include "game/app/Reg.h"
#include "game/battle/HeroSkillBadge.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierUtil.h"
#include "game/data/IDS.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/screens/HeroSelectDialog.h"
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
    engine::BoxCollider* c = collider.get();
    return c && c->enabled();
}

void SoldierPosMono::Bind() {
    (void)kRegistered;
    bound_ = true;
    BindPlaceholder();
}

void SoldierPosMono::Awake() {
    // Taps find the positions on their own layer, through the units standing on them.
    gameObject()->SetLayer(SoldierPosMagr::SoldierPosLayer());
    Bind();
    // The grid this position belongs to: while its scene is being built the singleton lookup does not see it
    // yet and would make a stray, empty manager instead.
    SoldierPosMagr* grid = GetComponentInParent<SoldierPosMagr>();
    (grid ? grid : SoldierPosMagr::Instance())->AddMono(this);
}

void SoldierPosMono::Start() {
    if (!PlayerDataManager::Instance().playerData)
        return;
    for (HeroData* h : PlayerDataManager::Instance().GetConfigHeroes())
        if (h->pos == pos) {
            canDrag = Clickable();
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
    if (engine::BoxCollider* c = collider.get())
        c->SetEnabled(enable);
    placeholderShown = enable && !startBattle;
    // Open positions take presses and drags until the battle starts.
    canDrag = enable && !startBattle && !enemy;
    Display(placeholderShown);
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
    if (!startBattle) {
        SetChooseHero(true);
        engine::Ref<SoldierPosMono> self(this);
        HeroSelectDialog::ShowDialog(pos, static_cast<int>(roleCategory), [self] {
            if (self)
                self->SetChooseHero(false);
        });
        return;
    }
    SoldierBase* unit = soldier.get();
    if (!unit || roleCategory != RoleCategory::Hero)
        return;
    // A guide lets through only the hero it points at (the first battle's guide points at whoever stands on
    // position 1, which need not be the first hero once the player has rearranged the grid).
    if (Core::Reg::IsInGuide && unit->soldierData.heroId != kGuideHero &&
        !DuriduriDragGuideDialog::PointsAt(unit->gameObject()))
        return;
    unit->CheckReleaseSkill(0);
    Core::Reg::EventDispatcher().DispatchEvent(
        Core::Events::AppEvent(Core::Events::AppEventType::CLICK_HERO));
    Core::Reg::PlatformAPI().ReportRealTimeEvent("battle", "skill", std::to_string(unit->soldierData.heroId));
}

void SoldierPosMono::StartBattle() {
    AbsPlaceholder::StartBattle();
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
    // Under the position, not the hero: the hero turns to face its targets and the badge must not.
    if (roleCategory == RoleCategory::Hero && !enemy && !badge)
        badge = HeroSkillBadge::Create(*unit, transform());
}

void SoldierPosMono::GameOver(bool b) {
    if (HeroSkillBadge* shown = badge.get())
        shown->Hide();
    if (SoldierBase* unit = soldier.get())
        unit->GameOver(b);
}

bool SoldierPosMono::CanSwap(const AbsPlaceholder* other) const {
    auto* mono = dynamic_cast<const SoldierPosMono*>(other);
    return mono && mono->roleCategory == roleCategory;
}

void SoldierPosMono::UpdateData(engine::Transform* newHeroContainer, const std::optional<HeroData>& data) {
    if (newHeroContainer)
        heroContainer = newHeroContainer;
    _data = data;
    // The unit came with its container.
    soldier = heroContainer ? heroContainer->gameObject()->GetComponentInChildren<SoldierBase>() : nullptr;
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
    soldier = heroContainer ? heroContainer->gameObject()->GetComponentInChildren<SoldierBase>() : nullptr;
    // A container that arrived without its unit (or with another level) gets the record's unit.
    if (_data && (!soldier || soldier->soldierData.heroId != _data->heroId ||
                  soldier->soldierData.heroLv != _data->lv)) {
        const std::optional<HeroData> wanted = _data;
        _data.reset();
        CreateSelfHero(wanted);
    }
}

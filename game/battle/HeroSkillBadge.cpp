#include "game/battle/HeroSkillBadge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "game/battle/HeroSkillInfo.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"
#include "game/ui/BloodStrand.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<HeroSkillBadge>("HeroSkillBadge"), true);

// Ready and affordable: the ring glows gold; otherwise it is dimmed. The cost turns red while the pool
// cannot pay it.
const engine::Color kRingReady{1, 0.86f, 0.3f, 1};
const engine::Color kRingWaiting{0.55f, 0.55f, 0.6f, 0.9f};
const engine::Color kCostPaid{0.62f, 0.85f, 1, 1};
const engine::Color kCostShort{1, 0.45f, 0.4f, 1};

// Whole numbers, rounded up: a cost of 30.2 needs 31 on the bar, and 0.3 s left is still "1".
std::string Whole(float v) {
    return std::to_string(static_cast<long>(std::ceil(std::max(0.0f, v) - 1e-3f)));
}
} // namespace

void HeroSkillBadge::Reflect(engine::TypeBuilder<HeroSkillBadge>& t) {
    t.Field("ring", &HeroSkillBadge::ring)
        .Field("icon", &HeroSkillBadge::icon)
        .Field("shade", &HeroSkillBadge::shade)
        .Field("cost", &HeroSkillBadge::cost)
        .Field("timer", &HeroSkillBadge::timer)
        .Field("iconSize", &HeroSkillBadge::iconSize);
}

HeroSkillBadge* HeroSkillBadge::Create(SoldierBase& hero, engine::Transform* parent) {
    (void)kRegistered;
    if (!hero.HeroSkillInfo() || hero.MpCost() <= 0)
        return nullptr;
    auto* badge = engine::InstantiateAs<HeroSkillBadge>(PREFAB, parent);
    if (badge)
        badge->Init(hero);
    return badge;
}

void HeroSkillBadge::Init(SoldierBase& hero) {
    hero_ = &hero;
    if (engine::SpriteRenderer* i = icon.get())
        i->SetSprite("icons/skill/" + std::to_string(hero.HeroSkillInfo() ? hero.HeroSkillInfo()->id : 0));
    if (engine::SpriteRenderer* s = shade.get())
        s->SetColor({0.02f, 0.03f, 0.08f, 0.68f});
    gameObject()->SetActive(true);
    Refresh();
}

void HeroSkillBadge::LateUpdate() {
    Refresh();
}

void HeroSkillBadge::Hide() {
    gameObject()->SetActive(false);
}

const std::string& HeroSkillBadge::CostText() const {
    static const std::string none;
    return cost ? cost->text() : none;
}

const std::string& HeroSkillBadge::TimerText() const {
    static const std::string none;
    return timer ? timer->text() : none;
}

void HeroSkillBadge::Refresh() {
    SoldierBase* hero = hero_.get();
    if (!hero || hero->isDead) {
        Hide();
        return;
    }
    const float mpCost = hero->MpCost();
    // The cooldown bar counts up to full; until the position makes it one the skill counts as ready.
    float left = 0, total = 0;
    if (BloodStrand* bar = hero->Bar(); bar && bar->isCD) {
        total = bar->totalHp;
        left = std::max(0.0f, bar->totalHp - bar->currentHp);
    }
    shadeFraction_ = total > 0 ? std::clamp(left / total, 0.0f, 1.0f) : 0.0f;
    const bool paid = !UnitHooks::currentMp || UnitHooks::currentMp() >= mpCost;
    ready_ = left <= 0 && paid;

    if (engine::SpriteRenderer* s = shade.get()) {
        // The shade hangs from the icon's top edge and shrinks upwards as the bar fills.
        s->SetEnabled(shadeFraction_ > 0);
        s->SetSize({iconSize, iconSize * shadeFraction_});
        s->transform()->SetLocalPosition({0, iconSize * (1 - shadeFraction_) / 2, 0});
    }
    if (engine::TextMesh* t = timer.get())
        t->SetText(left > 0 ? Whole(left) : std::string());
    if (engine::SpriteRenderer* r = ring.get())
        r->SetColor(ready_ ? kRingReady : kRingWaiting);
    if (engine::TextMesh* c = cost.get()) {
        c->SetText(Whole(mpCost));
        c->SetColor(paid ? kCostPaid : kCostShort);
    }
}

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename C> class TypeBuilder;
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace engine
class SoldierBase;

// The small badge on the wall under a placed hero during a battle: the skill's icon in a ring, its mana
// cost under it, and while the skill cools down a shade over the icon that shrinks as the cooldown bar
// fills, with the whole seconds left on it. The ring lights up when a tap would cast (cooled down and
// enough mana), so a player sees which heroes can be tapped and what a cast costs. It reads the hero's
// cooldown bar and the mana pool; it changes neither.
class HeroSkillBadge : public engine::Behaviour {
public:
    static constexpr const char* PREFAB = "Prefabs/HeroSkillBadge";

    engine::Ref<engine::SpriteRenderer> ring;
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::SpriteRenderer> shade;
    engine::Ref<engine::TextMesh> cost;
    engine::Ref<engine::TextMesh> timer;
    // Drawn height of the icon (and its shade) in world units.
    float iconSize = 0.72f;

    static void Reflect(engine::TypeBuilder<HeroSkillBadge>& t);

    // A badge from its template under parent (the hero's deployment position) for hero, or none when the
    // hero has no skill to tap (passive skills cost nothing and have no cooldown).
    static HeroSkillBadge* Create(SoldierBase& hero, engine::Transform* parent);
    void Init(SoldierBase& hero);
    void LateUpdate() override;
    // The battle is over: nothing can be cast any more.
    void Hide();

    // What the badge shows now.
    const std::string& CostText() const;
    const std::string& TimerText() const;
    // The share of the icon the shade covers (0 ready, 1 just cast).
    float ShadeFraction() const { return shadeFraction_; }
    bool Ready() const { return ready_; }

private:
    void Refresh();

    engine::Ref<SoldierBase> hero_;
    float shadeFraction_ = 0;
    bool ready_ = false;
};

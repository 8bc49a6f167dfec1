#pragma once
#include "game/battle/GameInOut.h"
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/app/MonoSingleton.h"
#include "game/data/RoleCategory.h"
#include "game/player/HeroData.h"

namespace engine {
class Collider;
}
class SoldierBase;

// One numbered deployment position along the wall: the unit the player placed here stands on it, enters
// the battle with it, and casts its skill when the position is tapped during the battle.
class SoldierPosMono : public MonoForDebug, public GameInOut::IClick {
public:
    // Position number (1 and up; 0 is never used by a position).
    int pos = 0;
    // Where the standing unit is put; the child "heroContainer" when not set.
    engine::Ref<engine::Transform> heroContainer;
    // The tap target; its object's first collider when not set.
    engine::Ref<engine::Collider> collider;
    // The standing unit may be dragged to another position.
    bool canDrag = false;
    // The kind of unit this position accepts.
    RoleCategory roleCategory = RoleCategory::Hero;
    engine::Ref<SoldierBase> soldier;
    // The player record's entry of the standing unit.
    std::optional<HeroData> _data;
    bool startBattle = false;
    bool enemy = false;
    // The empty-position marker is shown (an open position with nothing chosen yet looks tappable).
    bool placeholderShown = false;

    SoldierBase* Soldier() const;
    const std::optional<HeroData>& Data() const { return _data; }
    // Whether taps reach this position.
    bool Clickable() const;

    void Awake() override;
    void Start() override;
    void Init(bool enable, bool enemy);
    void EnableClick(bool enable);
    // Puts data's unit here (nothing when the same kind at the same level already stands here); none clears
    // the position.
    void CreateSelfHero(const std::optional<HeroData>& data);
    // A tap: during the battle the standing hero casts its skill.
    void Click3D() override;
    void StartBattle();
    void GameOver(bool b);
    bool CanSwap(const SoldierPosMono* other) const;
    // After a drag: the record's entry moves to this position and the record is saved.
    void UpdateData(engine::Transform* newHeroContainer, const std::optional<HeroData>& data);
    void ResetContent();

    static void Reflect(auto& t) {
        t.Field("pos", &SoldierPosMono::pos)
            .Field("heroContainer", &SoldierPosMono::heroContainer)
            .Field("roleCategory", &SoldierPosMono::roleCategory)
            .Field("canDrag", &SoldierPosMono::canDrag);
    }

private:
    void Bind();
    bool bound_ = false;
};

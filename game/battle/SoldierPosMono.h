#pragma once
#include "game/battle/GameInOut.h"
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/RoleCategory.h"
#include "game/player/HeroData.h"
#include "game/screens/AbsPlaceholder.h"

class HeroSkillBadge;
class SoldierBase;

// One numbered deployment position along the wall: the unit the player placed here stands on it, enters
// the battle with it, and casts its skill when the position is tapped during the battle. Before the battle
// a tap chooses what stands here and a drag exchanges units with another position.
class SoldierPosMono : public AbsPlaceholder, public GameInOut::IClick {
public:
    // The kind of unit this position accepts.
    RoleCategory roleCategory = RoleCategory::Hero;
    engine::Ref<SoldierBase> soldier;
    // The player record's entry of the standing unit.
    std::optional<HeroData> _data;
    bool startBattle = false;
    // The standing hero's skill badge during the battle (none for passive skills and towers).
    engine::Ref<HeroSkillBadge> badge;
    bool enemy = false;
    // The empty-position marker is shown (an open position looks tappable).
    bool placeholderShown = false;

    SoldierBase* Soldier() const;
    const std::optional<HeroData>& Data() const override { return _data; }
    void SetData(const std::optional<HeroData>& data) override { _data = data; }
    // Whether taps reach this position.
    bool Clickable() const;

    void Awake() override;
    void Start() override;
    void Init(bool enable, bool enemy);
    void EnableClick(bool enable);
    // Puts data's unit here (nothing when the same kind at the same level already stands here); none clears
    // the position.
    void CreateSelfHero(const std::optional<HeroData>& data);
    // A tap: during the battle the standing hero casts its skill; before it, the hero selection opens.
    void Click3D() override;
    void StartBattle() override;
    void GameOver(bool b);
    bool CanSwap(const AbsPlaceholder* other) const override;
    // After a drag: the record's entry moves to this position and the record is saved.
    void UpdateData(engine::Transform* newHeroContainer, const std::optional<HeroData>& data) override;
    // The unit standing in the container this position holds now.
    void ResetContent() override;

    static void Reflect(auto& t) {
        t.template Base<AbsPlaceholder>().Field("roleCategory", &SoldierPosMono::roleCategory);
    }

private:
    void Bind();
    bool bound_ = false;
};

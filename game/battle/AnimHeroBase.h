#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/battle/SoldierBase.h"

class AnimHeroAnim;

// A unit driven by an animator: the adapter's frame events become its hits, skill frames and custom frames.
class AnimHeroBase : public SoldierBase {
public:
    // The adapter when it is animator-driven.
    engine::Ref<AnimHeroAnim> animAnim;

    void Awake() override;
    void OnDestroy() override;
    // One animation frame event: "Attack" strikes, "Skill<n>" runs skill frame n, "other<n>" ends extra
    // animation n, "cus..." goes to CustomFrameCallback; an empty text does nothing.
    void FrameEvent(const std::string& e);
    // Freezes (true) or releases (false) the animation by lowering or raising its speed by 1.
    void StaticSelf(bool s) override;
    // Where an automatic cast aims a skill that needs a point: the target's height and depth on the centre
    // line. Requires a target (the origin without one).
    engine::Vector3 GetAutoSkillPos();

private:
    engine::EventToken frameToken_;
};

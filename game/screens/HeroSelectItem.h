#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/player/HeroData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
class Transform;
} // namespace engine
class HeroSelectDialog;

// One card of the hero selection: portrait, name and level, the skill, whether the unit stands on the tapped
// position, elsewhere on the grid, is owned, or what it costs ("LOCKED" when it cannot be bought yet).
class HeroSelectItem : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<HeroSelectItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> bg;
    std::string chooseBg;
    std::string normalBg;
    engine::Ref<engine::Text> heroName;
    engine::Ref<engine::Image> heroIcon;
    engine::Ref<engine::Text> heroLv;
    engine::Ref<engine::Image> skillImg;
    engine::Ref<engine::Image> headBgImg;
    engine::Ref<engine::Image> equipImg;
    engine::Ref<engine::Transform> ownTr;
    engine::Ref<engine::Text> heroBuyTxt;
    engine::Ref<engine::Image> coinIcon;
    engine::Ref<engine::Button> itemButton;

    HeroData data;
    engine::Ref<HeroSelectDialog> dialog;

    void Awake() override;
    void SetUI(const HeroData& hero, HeroSelectDialog* owner);
    void ConfigClick();
};

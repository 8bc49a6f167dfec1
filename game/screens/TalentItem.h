#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "game/player/AttributeInfo.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
} // namespace engine

// One talent of the talents window: its icon and level ("Max" once it can rise no more).
class TalentItem : public MonoForDebug {
public:
    static constexpr int kMaxLevel = 20;
    static void Reflect(engine::TypeBuilder<TalentItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> bgImg;
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Button> button;

    AttributeInfo attributeInfo;
    std::function<void(TalentItem*)> chooseAction;

    void Awake() override;
    void Init(const AttributeInfo& info, std::function<void(TalentItem*)> onChoose);
    void UpdateInfo(const AttributeInfo& info);
    void OnClick();
    void ChangeChooseBg(bool isChoose);
    void UnChoose() { ChangeChooseBg(false); }

    // "" at level 0, the level, "Max" from the top level on.
    static std::string LevelText(int level);
};

#pragma once
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "game/player/GearInfo.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
class Text;
} // namespace engine
namespace Core::Events {
class AppEvent;
}

// How a gear card looks.
enum class GearType { Lock = 0, Unlock = 1, Equipped = 2, Coin = 3 };

// One gear piece of the gear list: its icon, its price or lock, and whether it is worn. It follows the
// equip and buy events while it is shown.
class GearItem : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<GearItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Text> coinTxt;
    engine::Ref<engine::Image> equipImg;
    engine::Ref<engine::Text> lockTxt;
    engine::Ref<engine::Button> button;

    GearInfo treasureInfo;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Init(const GearInfo& info);
    void OnClick();
    void ShowState(GearType type);

    // Unlocked pieces show in colour, the rest greyed.
    static engine::Color IconColor(bool unlocked);

private:
    void OnEquip(Core::Events::AppEvent& evt);
    void OnBuy(Core::Events::AppEvent& evt);
    bool listening_ = false;
};

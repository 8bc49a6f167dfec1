#pragma once
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "game/player/GearInfo.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class Image;
} // namespace engine
namespace Core::Events {
class AppEvent;
}

// One of the five worn slots of the gear list: the piece worn there, or an empty socket.
class EquipGearItem : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<EquipGearItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> iconImg;
    engine::Ref<engine::Image> bottomImg;
    std::string fullBottomSprite;
    std::string emptyBottomSprite;
    engine::Ref<engine::Button> button;

    std::optional<GearInfo> treasureInfo;
    int pos = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Init(const std::optional<GearInfo>& info, int slot);
    void OnClick();

private:
    void OnEquip(Core::Events::AppEvent& evt);
    bool listening_ = false;
};

#pragma once
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/player/PlayerSoldierData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class SoldierBase;

// One troop card of a defend battle: a tap spends a card's worth of energy and sends the card's soldiers
// out of the castle to fight beside the wall.
class SendSoldierItem : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<SendSoldierItem>& t);

    // Set in the template.
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> imageLight;
    engine::Ref<engine::Text> num;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> mask;
    // The card; none for a slot without one.
    std::optional<PlayerSoldierData> data;

    void Awake() override;
    void OnDestroy() override;

    // Shows the card: its kind's icon, twice its soldier count, and its glow pulsing until first used.
    void Init(const std::optional<PlayerSoldierData>& card);
    // The tap: nothing without a card or without a card's worth of energy; otherwise the soldiers go out.
    void OnButtonClick();
    // The soldiers the last tap sent, in their block's order.
    const std::vector<engine::Ref<SoldierBase>>& LastSent() const { return lastSent_; }

    void SetEnable(bool active);
    bool IsEnable() const;

private:
    void ShowGlow(bool show);

    engine::Tween glowTween_;
    std::vector<engine::Ref<SoldierBase>> lastSent_;
};

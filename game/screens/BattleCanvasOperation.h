#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/app/MonoSingleton.h"
#include "game/player/PlayerSoldierData.h"

namespace engine {
template <typename C> class TypeBuilder;
class Image;
class Slider;
class Transform;
} // namespace engine
class SendSoldierItem;
class SendSoldierEnergyFlag;

// The troop-card panel of a defend battle: one card per defend-capable soldier kind the player has
// recruited, the energy bar with one notch per card, and the glow that tells every card is ready.
class BattleCanvasOperation : public MonoSingleton<BattleCanvasOperation> {
public:
    static void Reflect(engine::TypeBuilder<BattleCanvasOperation>& t);

    // Set in the template.
    engine::Ref<engine::Slider> energySlider;
    engine::Ref<engine::Image> light;
    engine::Ref<engine::Transform> flagContent;
    std::vector<engine::Ref<SendSoldierItem>> items;
    // The cards in use.
    std::vector<PlayerSoldierData> models;

    // The player's cards into the slots, one notch per card, the bar's maximum from the HUD.
    void Start() override;
    // The bar, the notches, the glow and the cards follow the energy as it refills and is spent.
    void Update() override;

    // Every card on or off, with the glow and the notches for the energy there is.
    void EnableItems(bool active);

    // The player's soldiers that can be sent: owned, with soldiers, of a defend-capable kind, in record
    // order.
    static std::vector<PlayerSoldierData> SendableSoldiers();

private:
    void ShowEnergy(float energy);
    // The notches under flagContent.
    std::vector<SendSoldierEnergyFlag*> Flags() const;
    // A copy of the first notch as the next child of flagContent.
    void AddFlagLike(SendSoldierEnergyFlag* first);

    // The energy shown last, so the cards are switched only when it crosses a card's cost.
    int cardsReady_ = -1;
};

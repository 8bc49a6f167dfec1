#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/screens/BattleCanvas.h"

namespace engine {
template <typename C> class TypeBuilder;
class GameObject;
} // namespace engine
class DuriduriDragGuideDialog;

// The HUD of a defend battle: the base HUD with the troop-card energy and the auto-battle button, which
// shows from level 21 for the first seconds of a battle and can be bought from level 25.
class EnemyAttackBattleCanvas : public BattleCanvas {
public:
    static void Reflect(engine::TypeBuilder<EnemyAttackBattleCanvas>& t);

    // Above this level the auto button shows at the start of a battle.
    static constexpr int AUTO_SHOW_LEVEL = 20;
    // From this level auto battle can be bought.
    static constexpr int AUTO_UNLOCK_LEVEL = 25;
    // Seconds the auto button stays up when it is not tapped.
    static constexpr float AUTO_SHOW_TIME = 6;
    static constexpr const char* AUTO_LOCKED_TIP = "Reach level {0} unlock auto feature";
    // The first battle ever shows, this long after its start, how a hero casts: the hand points at the
    // unit on this deployment position and holds the game until it is tapped.
    static constexpr float SKILL_GUIDE_DELAY = 8;
    static constexpr int SKILL_GUIDE_POS = 1;
    static constexpr const char* SKILL_GUIDE_TEXT = "Tap the hero to use skill";

    // Set in the template.
    engine::Ref<engine::GameObject> autoButton;
    engine::Ref<engine::GameObject> autoOff;
    // The pending hide of the auto button; none once it ran or was cancelled.
    engine::RoutineHandle disableAuto{};
    bool disableAutoPending = false;

    // The base steps, then full card energy for the defend-capable kinds the player owns and the auto
    // button by level.
    void Awake() override;
    // Leaving the battle ends its auto battle.
    void OnDestroy() override;
    // The start of the battle screen: the auto button hides after a few seconds unless tapped; the first
    // battle ever schedules the skill guide (the guide is marked seen at once, shown or not).
    void Start() override;

    // The skill guide on the unit of SKILL_GUIDE_POS; nothing while a dialog is up, on a grid of fewer than
    // two positions or with no unit there. Gives the guide shown, or none.
    static DuriduriDragGuideDialog* ShowSkillGuide();

    void OnAutoBattleCLick();
    // What the auto battle confirm dialog calls when it closes: a declined offer hides the button, a
    // bought one takes the "off" mark away and is reported.
    void OnAutoBattleConfirmed();
    // OnAutoBattleConfirmed on this HUD, safe to call after the HUD is gone.
    std::function<void()> AutoBattleConfirmCallBack();

    // Energy of the cards the player's soldiers give: one card's worth per defend-capable kind owned.
    static float OwnedCardEnergy();

private:
    void CancelDisableAuto();
};

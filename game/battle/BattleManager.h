#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/app/MonoSingleton.h"
#include "game/battle/Damage.h"
#include "game/battle/TownAttribute.h"
#include "game/data/AttributeType.h"

class AttributeData;
class SoldierBase;

// The controller of one battle scene: the two side lists that targeting reads, the bonuses units take at
// their start, area damage and the death hand-over. The battle kinds derive from it: the base keeps the side
// lists in order when a unit dies, the defend battle adds rewards and the result.
class BattleManager : public MonoSingleton<BattleManager> {
public:
    using SideList = std::vector<engine::Ref<SoldierBase>>;

    // Camera reference point (scene layout).
    engine::Ref<engine::Transform> camPos1;
    // Where sent soldiers appear; re-bound at creation to the object of that name under the controller's
    // parent.
    engine::Ref<engine::Transform> createSoldierPos;
    // The castle wall of this battle; set by the wall when it starts.
    engine::Ref<SoldierBase> wallBuilding;
    // The player's side.
    SideList defenceSoldiers;
    // The computer's side.
    SideList attackSoldiers;
    // From StartBattle until GameOver.
    bool startBattle = false;
    bool isAutoSkill = true;
    // The battle kind is still creating enemy units.
    bool creating = false;
    bool isGameEnd = false;
    // The player's attribute totals, taken at StartBattle; none before.
    std::shared_ptr<AttributeData> attributeData;
    ::TownAttribute townAttribute;
    // Game time of the last automatic skill cast.
    float preSkillTime = 0;
    float killExpRate = 1;
    float killCoinRate = 1;
    // StartBattle has added the BonusExp and BonusGold totals to the kill rates; a bonus added to those
    // totals later must reach the rates itself.
    bool killRatesTaken = false;
    int rewardCoins = 0;
    float battleTime_Sec = 0;
    float gameTime = 0;

    bool IsGameEnd() const { return isGameEnd; }
    const ::TownAttribute& TownAttribute() const { return townAttribute; }

    // Creation step: re-binds createSoldierPos; the side lists start empty.
    void Awake() override;
    // Start step: StartBattle one frame after the scene starts.
    void Start() override;
    // Marks the battle started and adds the BonusExp and BonusGold totals to the kill rates. The battle kinds
    // take the attribute totals (attributeData) and the town's rates before calling it.
    virtual void StartBattle();
    // A dying unit hands itself over (every unit calls it from its Die state). The base takes it out of its
    // side list; the battle kinds pay rewards and decide the end.
    virtual void OnDie(SoldierBase* soldier);
    // Tells the units the result every time; the first call decides it.
    virtual void GameOver(bool win, bool isBossLevel, bool isAttack);
    // What the end of the battle tells the units; the battle kinds fill it in.
    virtual void BroadcastOver(bool /*playerWin*/) {}

    // The attribute total of type; 0 when there is no attribute data.
    float GetAttributeByType(AttributeType type) const;
    // value x (1 + total) for the rate attributes (not CastleTotalHpAdd, MpTotalAdd) when there is data.
    void AddAttributeByType(AttributeType type, float& value) const;
    // As the float form, the product truncated toward zero.
    void AddAttributeByType(AttributeType type, int& value) const;
    bool CheckExitAndRateType(AttributeType type) const;

    // Every computer-side unit within range of centre takes damage; the units reached, in list order.
    std::vector<SoldierBase*> OnAOEDamageHappen(engine::Vector3 centre, float range, const Damage& damage);

    // Battle-wide effects of the hero skills.
    // Every computer-side unit takes a defence debuff of value, with the fear aura over its bar.
    void AddDefenceDeBuff(float value);
    // Every wall archer hits harder by the rate value for duration seconds, with its aura.
    void AddWallArcherAttack(float value, float duration);
    // Every wall archer shoots faster by the rate value for duration seconds, with its aura.
    void AddWallArcherAttackSpeed(float value, float duration);
    // Every hero standing on a deployment position has its cooldown bar raised by value; gives those heroes.
    std::vector<SoldierBase*> ReduceHeroCd(float value);
    // The wall archers of this battle's wall.
    std::vector<SoldierBase*> WallArchers() const;

    // The battle's speed: the engine's time scale.
    static float GameSpeed();
    static void SetGameSpeed(float speed);
    // Authoring aids: normal and double speed.
    void OneSpeed_EB() { SetGameSpeed(1); }
    void DoubleSpeed_EB() { SetGameSpeed(2); }

    // The live instance of the running battle, or none (never creates one).
    static BattleManager* Current();
    // The side list unit e belongs to, by its side and the level kind.
    SideList& SideListOf(const SoldierBase* e);
    // The list a unit on this side fights against.
    SideList& OpposingListOf(const SoldierBase* e);
    // Takes unit out of list when it is there; nothing otherwise.
    static void RemoveFrom(SideList& list, const SoldierBase* unit);
    static bool Contains(const SideList& list, const SoldierBase* unit);
    // Appends unit unless it is already there, so a unit is never listed twice.
    static void AddUnique(SideList& list, SoldierBase* unit);
    // The level kind: true in an attack level, where the sides of the lists swap.
    static bool IsAttackLevel();
};

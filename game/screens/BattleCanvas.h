#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "game/app/MonoSingleton.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace engine
class SoldierBase;

// The battle HUD: the screen-space canvas of a battle scene with the wall's and the bosses' hit points, the
// wave bar with the level number, the shared mana pool that hero skills spend, the pause and double-speed
// buttons and the level-up flash. The battle pushes its values in; the HUD owns two battle-wide quantities,
// the mana pool and the card energy, and installs the unit core's mana, health and tip hooks while it lives.
//
// The numbers are kept here and mirrored into the widgets, so a bare HUD without its template (a test
// scene) still keeps the pool, and dragging a bar on screen changes nothing.
class BattleCanvas : public MonoSingleton<BattleCanvas> {
public:
    static void Reflect(engine::TypeBuilder<BattleCanvas>& t);

    // What one bar shows.
    struct Bar {
        float value = 0;
        float maxValue = 0;
        bool shown = false;
    };

    // Energy one troop card costs.
    static inline float OnceEnergy = 17;
    // The double-speed button's time scale.
    static constexpr float kDoubleSpeed = 1.7f;

    // Set in the template.
    engine::Ref<engine::RectTransform> playerLevelUp;
    engine::Ref<engine::CanvasGroup> playerLevelUpCanvasGroup;
    engine::Vector3 playerLevelUpStartPos{0, -50, 0};
    engine::Ref<engine::Image> doubleSpeedBgImg;
    engine::Ref<engine::Image> doubleSpeedImg;
    engine::Ref<engine::Slider> wallHP;
    engine::Ref<engine::Text> wallHPText;
    engine::Ref<engine::Slider> bossHP;
    engine::Ref<engine::Text> bossHPText;
    engine::Ref<engine::Slider> mp;
    engine::Ref<engine::Text> mpText;
    engine::Ref<engine::Slider> waveInfo;
    engine::Ref<engine::Text> waveText;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> doubleSpeedButton;

    // Multiplier of mana regeneration (town and talent bonuses add to it).
    float mpSpeedRate = 1;
    // Mana regeneration per second; 0 until the battle starts.
    float mpSpeed = 0;
    engine::Ref<SoldierBase> wall;
    std::vector<engine::Ref<SoldierBase>> bosses;
    float bossMaxHp = 0;

    float MaxEnergy() const { return maxEnergy_; }
    void SetMaxEnergy(float v) { maxEnergy_ = v; }
    float curEnergy() const { return curEnergy_; }
    void SetCurEnergy(float v) { curEnergy_ = v; }

    // What the bars hold.
    const Bar& WallHpBar() const { return wallBar_; }
    const Bar& BossHpBar() const { return bossBar_; }
    const Bar& MpBar() const { return mpBar_; }
    const Bar& WaveInfoBar() const { return waveBar_; }

    // Creation: the hooks, the screen fit, the interface camera, the buttons and the stored game speed.
    void Awake() override;
    void OnDestroy() override;
    // Card energy and mana regeneration.
    void Update() override;
    virtual void StartBattle();

    void InitWallHp(SoldierBase* wallUnit, float maxHp, bool isEnemy);
    // A unit took damage: the wall and boss bars follow their units.
    void OnReduceHp(SoldierBase* soldierBase, float resultReduceHp, bool resultCrit);
    void ReduceWallHp(float reduceHp, bool crit = false);
    void InitWaveInfo(int maxCount);
    void ReduceWaveInfo();
    // Several bosses share one bar.
    void InitBossHp(SoldierBase* boss, float maxHp);
    void ReduceBossHp(float reduceHp, bool crit = false);
    void InitMp(float maxMp);
    void ReduceMp(float val);
    float CurrentMp() const { return mpBar_.value; }
    // The flash over the battlefield when the player gains a level.
    void ShowPlayerLevelUp();

    // Ignored during a guide; otherwise the pause dialog.
    void OnPauseClick();
    // Switches between normal and double speed and keeps the choice for the next battles.
    void OnDoubleSpeedClick();

    // Whether units of this kind can be sent to the defence by a troop card.
    static bool CanJoinDefense(int id);
    // The level the battle plays: the selected one, or the one before it in a replay.
    static int PlayedLevel();

protected:
    // The button and icon of the speed in force.
    void ShowSpeed(bool isDouble);

private:
    void ShowBar(const engine::Ref<engine::Slider>& slider, const Bar& bar);
    static void SetLabel(const engine::Ref<engine::Text>& text, const std::string& label);

    Bar wallBar_;
    Bar bossBar_;
    Bar mpBar_;
    Bar waveBar_;
    float maxEnergy_ = 0;
    float curEnergy_ = 0;
    engine::Sequence levelUpTween_;
    bool hooksInstalled_ = false;
};

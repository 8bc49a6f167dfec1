/*
 * Keeps one Bar record each for wall, bosses, mana and waves, and copies them into sliders and
 * labels. Damage arrives through UnitHooks::onReduceHp, which Awake sets: OnReduceHp matches the
 * unit against the wall and the boss list and passes the amount on to the bar that follows it.
 * Skills read and spend mana through hooks of the same set, while Update refills mana and card
 * energy over time. A bar has a maximum of 0 until its Init method has run, so those calls come
 * before any reduction counts. The speed button writes the global time scale and a stored
 * preference, which the next Awake reads back.
 */
#include "game/screens/BattleCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/battle/GameCamera.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/UnitHooks.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/GamePauseDialog.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/ScreenHelper.h"
#include "game/ui/SpriteManager.h"
#include "game/util/Utils.h"

namespace {

// The comma operator drops the result of the call and keeps true, so the component type is
// registered as a side effect of initialising this constant.
const bool kRegistered = (engine::RegisterComponent<BattleCanvas>("BattleCanvas"), true);

// The speed button's background: lit at double speed, dimmed at normal speed.
const engine::Color kSpeedOnColor = engine::Color::white();
const engine::Color kSpeedOffColor{0.55f, 0.55f, 0.55f, 1};
const char* const kDoubleIconFallback = "ui/speed_x2";
const char* const kNormalIconFallback = "ui/speed_x1";

constexpr float kLevelUpGrowTime = 0.5f;
constexpr float kLevelUpRiseY = 100;
constexpr float kLevelUpFadeAt = 1.2f;
constexpr float kLevelUpFadeTime = 0.3f;
// A change of mana smaller than this leaves the label alone.
constexpr float kMpLabelEpsilon = 0.001f;
// Below this, a fraction of a hit point is rounding noise, not a part point.
constexpr float kPartPointNoise = 0.001f;

std::string Num(float v) {
    return Utils::FormatGeneral(v, 7);
}
// The integer part, as the labels that count whole points show it.
std::string Whole(float v) {
    // Truncates instead of rounding, so 12.9 mana reads as 12 and the label never promises a point
    // the pool does not hold yet.
    return std::to_string(static_cast<long long>(std::trunc(v)));
}
// Hit points as a player reads them: whole points, a part point counted as one, so a wall or boss still
// standing never reads 0 (the float noise of a whole value is not a part point).
std::string HitPoints(float v) {
    // Written as a negated comparison so that NaN also ends up as "0" and never reaches the
    // integer cast.
    if (!(v > 0))
        return "0";
    // 0.4 gives ceil(0.399) = 1, and 100.0005 gives ceil(99.9995) = 100. A remainder below the
    // noise limit, such as 0.0005, would round to 0; the max with 1 keeps it at 1.
    return std::to_string(std::max(1LL, static_cast<long long>(std::ceil(v - kPartPointNoise))));
}
std::string Pair(const std::string& a, const std::string& b) {
    return a + "/" + b;
}

} // namespace

void BattleCanvas::Reflect(engine::TypeBuilder<BattleCanvas>& t) {
    (void)kRegistered;
    t.Field("playerLevelUp", &BattleCanvas::playerLevelUp)
        .Field("playerLevelUpCanvasGroup", &BattleCanvas::playerLevelUpCanvasGroup)
        .Field("playerLevelUpStartPos", &BattleCanvas::playerLevelUpStartPos)
        .Field("doubleSpeedBgImg", &BattleCanvas::doubleSpeedBgImg)
        .Field("doubleSpeedImg", &BattleCanvas::doubleSpeedImg)
        .Field("wallHP", &BattleCanvas::wallHP)
        .Field("wallHPText", &BattleCanvas::wallHPText)
        .Field("bossHP", &BattleCanvas::bossHP)
        .Field("bossHPText", &BattleCanvas::bossHPText)
        .Field("mp", &BattleCanvas::mp)
        .Field("mpText", &BattleCanvas::mpText)
        .Field("waveInfo", &BattleCanvas::waveInfo)
        .Field("waveText", &BattleCanvas::waveText)
        .Field("pauseButton", &BattleCanvas::pauseButton)
        .Field("doubleSpeedButton", &BattleCanvas::doubleSpeedButton);
}

// Fills the global unit hooks, connects the buttons, applies the stored speed and brings the
// widgets in line with the bar records.
void BattleCanvas::Awake() {
    (void)kRegistered;
    // The hooks and click handlers can outlive this object, so they hold a Ref and test it on each
    // call instead of capturing this. With the HUD gone, damage and spending do nothing and the
    // mana reads 0.
    engine::Ref<BattleCanvas> self(this);
    UnitHooks::onReduceHp = [self](SoldierBase* unit, float reduceHp, bool crit) {
        if (BattleCanvas* c = self.get())
            c->OnReduceHp(unit, reduceHp, crit);
    };
    UnitHooks::currentMp = [self] {
        BattleCanvas* c = self.get();
        return c ? c->CurrentMp() : 0.0f;
    };
    UnitHooks::spendMp = [self](float cost) {
        if (BattleCanvas* c = self.get())
            c->ReduceMp(cost);
    };
    UnitHooks::showTip = [](const std::string& text) { TipsDialog::ShowDialog(text, true, false); };
    hooksInstalled_ = true;

    ScreenHelper::HighlyAdapted(this);
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->SetWorldCamera(GameCamera::uiCam.get());

    if (engine::Button* b = pauseButton.get())
        b->onClick.Subscribe([self] {
            if (self)
                self->OnPauseClick();
        });
    if (engine::Button* b = doubleSpeedButton.get())
        b->onClick.Subscribe([self] {
            if (self)
                self->OnDoubleSpeedClick();
        });

    // The speed chosen in an earlier battle stays in force.
    const bool isDouble = CPlayerPrefs::GetBool(PrefKeys::DoubleSpeed, false);
    // Only the double speed is written; with normal speed stored, the time scale stays as the
    // scene found it.
    if (isDouble)
        engine::Time::SetTimeScale(kDoubleSpeed);
    ShowSpeed(isDouble);

    // The bars stay hidden until the battle fills them.
    ShowBar(wallHP, wallBar_);
    ShowBar(bossHP, bossBar_);
    ShowBar(mp, mpBar_);
    ShowBar(waveInfo, waveBar_);
}

// Stops the flash first, since its tweens write to the widgets. The hooks are emptied only if
// Awake filled them, so a HUD that never woke leaves them alone.
void BattleCanvas::OnDestroy() {
    levelUpTween_.Kill();
    if (!hooksInstalled_)
        return;
    UnitHooks::onReduceHp = {};
    UnitHooks::currentMp = {};
    UnitHooks::spendMp = {};
    UnitHooks::showTip = {};
}

// Reads the regeneration speed once. Before this call mpSpeed is 0 and Update adds no mana; a
// later change in the player's data needs another call to take effect.
void BattleCanvas::StartBattle() {
    mpSpeed = PlayerDataManager::Instance().MpRestoreSpeed();
}

void BattleCanvas::Update() {
    const float dt = engine::Time::deltaTime();
    // Energy grows by one per second, so a card costing 17 takes 17 seconds from empty. A value
    // set above the maximum is left as it is, not cut back.
    if (curEnergy_ < maxEnergy_)
        curEnergy_ = std::min(curEnergy_ + dt, maxEnergy_);

    // With 99.9 of 100 in the pool, a speed of 5, a rate of 1 and a step of 0.1 s, next is 100.4
    // and limited is 100, so the label reads 100/100. The label test uses next, so the last small
    // step to the top still refreshes the text. The max with 0 keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow.
    const float next = mpBar_.value + dt * mpSpeed * mpSpeedRate;
    const float limited = std::clamp(next, 0.0f, std::max(mpBar_.maxValue, 0.0f));
    if (std::abs(next - mpBar_.value) > kMpLabelEpsilon)
        // The label counts what the bar holds: a regeneration step past the top reads as the maximum.
        SetLabel(mpText, Pair(Whole(limited), Whole(mpBar_.maxValue)));
    mpBar_.value = limited;
    if (engine::Slider* s = mp.get())
        s->SetValueWithoutNotify(limited);
}

// Remembers the unit for OnReduceHp to compare with and starts its bar full. A second call
// replaces both the unit and the bar.
void BattleCanvas::InitWallHp(SoldierBase* wallUnit, float maxHp, bool /*isEnemy*/) {
    wall = wallUnit;
    wallBar_ = Bar{maxHp, maxHp, true};
    ShowBar(wallHP, wallBar_);
    SetLabel(wallHPText, Pair(HitPoints(maxHp), HitPoints(maxHp)));
}

void BattleCanvas::OnReduceHp(SoldierBase* soldierBase, float resultReduceHp, bool resultCrit) {
    if (!soldierBase)
        return;
    if (soldierBase == wall.get())
        ReduceWallHp(resultReduceHp, resultCrit);
    // The loop stops at the first match, so a boss entered twice in the list still loses the
    // amount once.
    for (const auto& b : bosses)
        if (b.get() == soldierBase) {
            ReduceBossHp(resultReduceHp, resultCrit);
            break;
        }
}

void BattleCanvas::ReduceWallHp(float reduceHp, bool /*crit*/) {
    // A negative amount raises the bar (a hero that heals the wall), never above its maximum.
    wallBar_.value = std::clamp(wallBar_.value - reduceHp, 0.0f, std::max(wallBar_.maxValue, 0.0f));
    ShowBar(wallHP, wallBar_);
    SetLabel(wallHPText, Pair(HitPoints(wallBar_.value), HitPoints(wallBar_.maxValue)));
}

void BattleCanvas::InitWaveInfo(int maxCount) {
    waveBar_.value = waveBar_.maxValue = static_cast<float>(maxCount);
    // A boss that came first keeps the boss bar in the wave bar's place.
    waveBar_.shown = !bossBar_.shown;
    ShowBar(waveInfo, waveBar_);
    SetLabel(waveText, "Wave " + std::to_string(PlayedLevel()));
}

// Counts down one wave per call from the full bar set by InitWaveInfo and stays at 0 after that.
// The text shows the level, so it needs no update here.
void BattleCanvas::ReduceWaveInfo() {
    waveBar_.value = std::max(0.0f, waveBar_.value - 1);
    ShowBar(waveInfo, waveBar_);
}

// Adds a boss to the shared bar. If the first boss has 300 of 500 left when a second with 200
// arrives, the maximum becomes 700 and the value 500, so damage already dealt stays visible. The
// wave bar is hidden because the boss bar takes its place.
void BattleCanvas::InitBossHp(SoldierBase* boss, float maxHp) {
    bosses.emplace_back(boss);
    bossMaxHp += maxHp;
    bossBar_.shown = true;
    waveBar_.shown = false;
    bossBar_.maxValue = bossMaxHp;
    bossBar_.value = std::min(bossBar_.value + maxHp, bossMaxHp);
    ShowBar(waveInfo, waveBar_);
    ShowBar(bossHP, bossBar_);
    SetLabel(bossHPText, Pair(HitPoints(bossBar_.value), HitPoints(bossMaxHp)));
}

// Takes the amount from the bosses' joint total, whichever of them was hit; a negative amount
// raises it up to the joint maximum.
void BattleCanvas::ReduceBossHp(float reduceHp, bool /*crit*/) {
    bossBar_.value = std::clamp(bossBar_.value - reduceHp, 0.0f, std::max(bossBar_.maxValue, 0.0f));
    ShowBar(bossHP, bossBar_);
    SetLabel(bossHPText, Pair(HitPoints(bossBar_.value), HitPoints(bossBar_.maxValue)));
}

void BattleCanvas::InitMp(float maxMp) {
    mpBar_ = Bar{maxMp, maxMp, true};
    ShowBar(mp, mpBar_);
    SetLabel(mpText, Pair(Num(maxMp), Num(maxMp)));
}

// Does not check whether the pool can pay: a cost of 30 with 20 left empties it to 0. Callers that
// must refuse a skill compare with CurrentMp first.
void BattleCanvas::ReduceMp(float val) {
    mpBar_.value = std::max(0.0f, mpBar_.value - val);
    ShowBar(mp, mpBar_);
    SetLabel(mpText, Pair(Whole(mpBar_.value), Num(mpBar_.maxValue)));
}

void BattleCanvas::ShowPlayerLevelUp() {
    engine::RectTransform* flash = playerLevelUp.get();
    if (!flash)
        return;
    engine::Transform* t = flash->transform();
    // A second level gained during the flash restarts it. The running sequence has to stop first,
    // or both would write the same scale, position and alpha.
    levelUpTween_.Kill();
    flash->gameObject()->SetActive(true);
    t->SetLocalScale({0, 0, 0});
    t->SetLocalPosition(playerLevelUpStartPos);
    // The last run ended with alpha 0, so it is set back to 1 before the flash can be seen again.
    engine::CanvasGroup* group = playerLevelUpCanvasGroup.get();
    if (group)
        group->SetAlpha(1);

    // Growing and rising share the first 0.5 s, the flash then stands until 1.2 s and fades out by
    // 1.5 s. Insert places the fade at an absolute time, which is what leaves the pause between
    // the two.
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::Tween::Scale(t, 1.0f, kLevelUpGrowTime).SetEase(engine::Ease::OutBack));
    sequence.Join(
        engine::Tween::LocalMoveY(t, kLevelUpRiseY, kLevelUpGrowTime).SetEase(engine::Ease::OutCubic));
    if (group)
        sequence.Insert(kLevelUpFadeAt, engine::Tween::To([group] { return group->alpha(); },
                                                          [group](float a) { group->SetAlpha(a); }, 0.0f,
                                                          kLevelUpFadeTime, group)
                                            .SetEase(engine::Ease::InCubic));
    // Real time: a level gained while the battle is paused still flashes.
    sequence.SetUpdate(true);
    levelUpTween_ = sequence;
}

void BattleCanvas::OnPauseClick() {
    if (Core::Reg::IsInGuide)
        return;
    GamePauseDialog::ShowDialog(nullptr);
}

void BattleCanvas::OnDoubleSpeedClick() {
    if (Core::Reg::IsInGuide)
        return;
    // Decided from the time scale in force, not from the stored choice. At 1 the click goes to
    // 1.7; at 1.7 the difference is 0.7, above the tolerance, so it goes back to 1.
    const bool toDouble = std::abs(engine::Time::timeScale() - 1) <= 0.01f;
    engine::Time::SetTimeScale(toDouble ? kDoubleSpeed : 1.0f);
    ShowSpeed(toDouble);
    CPlayerPrefs::SetBool(PrefKeys::DoubleSpeed, toDouble);
    CPlayerPrefs::Save();
    Core::Reg::PlatformAPI().ReportRealTimeEvent("battle", "double_speed",
                                                 engine::Time::timeScale() == 1 ? "True" : "False");
}

// A fixed list of kinds. BattleCanvasOperation::SendableSoldiers filters with it, so a new kind
// gets no card until its id is added here.
bool BattleCanvas::CanJoinDefense(int id) {
    return id == 20001 || id == 20007 || id == 20009 || id == 20012;
}

// With level 8 selected, a replay plays level 7 and any other battle plays level 8.
int BattleCanvas::PlayedLevel() {
    return LevelManager::isReplay ? LevelManager::currentSelectLevel - 1 : LevelManager::currentSelectLevel;
}

void BattleCanvas::ShowSpeed(bool isDouble) {
    if (engine::Image* bg = doubleSpeedBgImg.get())
        bg->SetColor(isDouble ? kSpeedOnColor : kSpeedOffColor);
    if (engine::Image* icon = doubleSpeedImg.get()) {
        SpriteManager* sprites = SpriteManager::Instance();
        auto sprite = sprites ? sprites->GetDoubleSpeedIcon(isDouble) : nullptr;
        // Without a sprite manager, or when it has no icon for this speed, a fixed sprite name is
        // used so the button still follows the speed.
        icon->SetSprite(sprite ? sprite->id() : (isDouble ? kDoubleIconFallback : kNormalIconFallback));
    }
}

// The range goes in before the value, so the value is set against the new maximum and not the
// previous one. Setting it without notification keeps the slider's change listeners from running
// on updates made by code.
void BattleCanvas::ShowBar(const engine::Ref<engine::Slider>& slider, const Bar& bar) {
    engine::Slider* s = slider.get();
    if (!s)
        return;
    s->gameObject()->SetActive(bar.shown);
    s->SetMinValue(0);
    s->SetMaxValue(std::max(bar.maxValue, 0.0f));
    s->SetValueWithoutNotify(bar.value);
}

void BattleCanvas::SetLabel(const engine::Ref<engine::Text>& text, const std::string& label) {
    if (engine::Text* t = text.get())
        t->SetText(label);
}

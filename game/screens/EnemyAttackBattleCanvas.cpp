/*
 * Runs the card energy, the auto-battle button and the first-time skill guide of the battle HUD.
 * Awake fills the energy and wires the button; Start schedules the button's hiding and, once per
 * player, the guide. A tap goes to OnAutoBattleCLick, which cancels the hiding and opens the
 * confirm dialog, whose callback leads to OnAutoBattleConfirmed. The outcome travels through the
 * shared flag Core::Reg::IsAutoBattle, which OnDestroy clears.
 */
#include "game/screens/EnemyAttackBattleCanvas.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/app/Reg.h"
#include "game/app/Timer.h"
#include "game/battle/SoldierBase.h"
#include "game/battle/SoldierPosMagr.h"
#include "game/battle/SoldierPosMono.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/LevelManager.h"
#include "game/player/PlayerDataManager.h"
#include "game/player/PrefKeys.h"
#include "game/screens/AutoBattleConfirmDialog.h"
#include "game/screens/BattleStartDialog.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/screens/TipsDialog.h"
#include "game/ui/Dialog.h"

namespace {
const bool kRegistered =
    (engine::RegisterComponent<EnemyAttackBattleCanvas>("EnemyAttackBattleCanvas"), true);

// Puts the unlock level in place of the mark, giving "Reach level 25 unlock auto feature".
// AUTO_LOCKED_TIP must contain "{0}": without it find returns npos and replace throws
// std::out_of_range.
std::string LockedTip() {
    std::string tip = EnemyAttackBattleCanvas::AUTO_LOCKED_TIP;
    const std::string mark = "{0}";
    tip.replace(tip.find(mark), mark.size(), std::to_string(EnemyAttackBattleCanvas::AUTO_UNLOCK_LEVEL));
    return tip;
}
} // namespace

void EnemyAttackBattleCanvas::Reflect(engine::TypeBuilder<EnemyAttackBattleCanvas>& t) {
    (void)kRegistered;
    t.Base<BattleCanvas>()
        .Field("autoButton", &EnemyAttackBattleCanvas::autoButton)
        .Field("autoOff", &EnemyAttackBattleCanvas::autoOff);
}

float EnemyAttackBattleCanvas::OwnedCardEnergy() {
    const auto& record = PlayerDataManager::Instance().playerData;
    if (!record)
        return 0;
    // A set, so several records of one kind count once. Records with id 3 at level 2, id 3 at
    // level 1 and id 5 at level 0 give one kind, and so one OnceEnergy, if kind 3 can join the
    // defense.
    std::set<int> kinds;
    for (const PlayerSoldierData& s : record->soldiers)
        if (s.level > 0 && CanJoinDefense(s.id))
            kinds.insert(s.id);
    return OnceEnergy * static_cast<float>(kinds.size());
}

void EnemyAttackBattleCanvas::Awake() {
    BattleCanvas::Awake();
    // The maximum goes first because the current energy is then filled from MaxEnergy().
    SetMaxEnergy(OwnedCardEnergy());
    SetCurEnergy(MaxEnergy());
    // Auto battle is bought per battle: it ends with the battle screen (OnDestroy), so a new battle starts
    // without it unless a developer tool switched it on just before.
    if (engine::GameObject* button = autoButton.get()) {
        // Strictly above: level 20 hides the button and 21 shows it. From 21 to 24 it is visible,
        // but a tap gives only the locked tip.
        button->SetActive(LevelManager::currentSelectLevel > AUTO_SHOW_LEVEL);
        engine::Ref<EnemyAttackBattleCanvas> self(this);
        if (auto* b = button->GetComponent<engine::Button>())
            b->onClick.Subscribe([self] {
                if (self)
                    self->OnAutoBattleCLick();
            });
    }
    // The mark starts hidden when auto battle was already switched on before this screen woke.
    if (engine::GameObject* off = autoOff.get())
        off->SetActive(!Core::Reg::IsAutoBattle);
}

void EnemyAttackBattleCanvas::OnDestroy() {
    Core::Reg::IsAutoBattle = false;
    BattleCanvas::OnDestroy();
}

void EnemyAttackBattleCanvas::Start() {
    BattleStartDialog::ShowDialog(nullptr);
    engine::Ref<EnemyAttackBattleCanvas> self(this);
    // The handle is kept so that a tap can stop the hiding through CancelDisableAuto.
    disableAuto = Timer::Schedule(
        AUTO_SHOW_TIME,
        [self] {
            if (!self)
                return;
            // Cleared once the hiding has run, so a later CancelDisableAuto does not try to stop a
            // finished routine.
            self->disableAutoPending = false;
            if (engine::GameObject* button = self->autoButton.get())
                button->SetActive(false);
        },
        this);
    disableAutoPending = true;
    if (!CPlayerPrefs::GetBool(PrefKeys::ReleaseSkill, false)) {
        CPlayerPrefs::SetBool(PrefKeys::ReleaseSkill, true);
        CPlayerPrefs::Save();
        Timer::Schedule(
            SKILL_GUIDE_DELAY, [] { ShowSkillGuide(); }, this);
    }
}

DuriduriDragGuideDialog* EnemyAttackBattleCanvas::ShowSkillGuide() {
    if (Dialog::HasDialogShowing() || !SoldierPosMagr::hasIns())
        return nullptr;
    SoldierPosMagr* grid = SoldierPosMagr::Instance();
    if (grid->monos.size() < 2)
        return nullptr;
    SoldierPosMono* mono = grid->GetMono(SKILL_GUIDE_POS);
    SoldierBase* unit = mono ? mono->Soldier() : nullptr;
    if (!unit)
        return nullptr;
    return DuriduriDragGuideDialog::ShowGuideAt(unit->transform(), SKILL_GUIDE_TEXT);
}

void EnemyAttackBattleCanvas::OnAutoBattleCLick() {
    if (LevelManager::currentSelectLevel < AUTO_UNLOCK_LEVEL) {
        TipsDialog::ShowDialog(LockedTip(), true, false);
        return;
    }
    // With auto battle already on there is nothing to buy, and the scheduled hiding is left to
    // run.
    if (Core::Reg::IsAutoBattle)
        return;
    // The button stays while the player makes up their mind.
    CancelDisableAuto();
    AutoBattleConfirmDialog::ShowDialog(AutoBattleConfirmCallBack());
}

void EnemyAttackBattleCanvas::OnAutoBattleConfirmed() {
    // The callback brings no answer with it; the flag alone tells a bought offer from a declined
    // one, so it has to be set before this runs.
    if (!Core::Reg::IsAutoBattle) {
        // The tap cancelled the timed hiding, so without this a declined offer would leave the
        // button up.
        if (engine::GameObject* button = autoButton.get())
            button->SetActive(false);
        return;
    }
    if (engine::GameObject* off = autoOff.get())
        off->SetActive(false);
    Core::Reg::PlatformAPI().ReportRealTimeEvent("battle", "auto_battle", "True");
}

std::function<void()> EnemyAttackBattleCanvas::AutoBattleConfirmCallBack() {
    engine::Ref<EnemyAttackBattleCanvas> self(this);
    return [self] {
        if (self)
            self->OnAutoBattleConfirmed();
    };
}

void EnemyAttackBattleCanvas::CancelDisableAuto() {
    if (!disableAutoPending)
        return;
    StopCoroutine(disableAuto);
    disableAutoPending = false;
}

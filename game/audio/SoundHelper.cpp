/*
 * Turns named game moments into requests to the audio controller. The shared Play helper looks the
 * controller up on each call and drops the cue silently when there is none, so callers need no
 * check of their own.
 */
#include "game/audio/SoundHelper.h"

#include <string>

#include "game/audio/AudioController.h"
#include "game/audio/SoundConstants.h"

namespace {
void Play(const std::string& id) {
    if (AudioController* controller = AudioController::Instance())
        controller->PlaySound(id);
}
} // namespace

void SoundHelper::Button() {
    Play(SoundConstants::BtnClick);
}

void SoundHelper::LevelUp() {
    Play(SoundConstants::LevelUp);
}

void SoundHelper::WinCheer() {
    Play(SoundConstants::WinCheer);
}

void SoundHelper::Victory() {
    Play(SoundConstants::Victory);
}

void SoundHelper::Defeat() {
    Play(SoundConstants::Defeat);
}

void SoundHelper::Injured() {
    // Goes past Play because this cue needs the controller's interval-limited call.
    if (AudioController* controller = AudioController::Instance())
        controller->PlayIntervalSound(SoundConstants::Injure);
}

void SoundHelper::DialogOpen() {
    Play(SoundConstants::DialogOpen);
}

void SoundHelper::BattleStart(int index) {
    Play(SoundConstants::BattleStartPrefix + std::to_string(index));
}

void SoundHelper::BossComing() {
    Play(SoundConstants::BossEnter);
}

void SoundHelper::PlayerLevelUp() {
    Play(SoundConstants::SkillPoint);
}

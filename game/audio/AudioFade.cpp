/*
 * Plays one track at a time on mainAudio and uses auxiliaryAudio for the outgoing half of a
 * cross-fade. The two references trade places on each cross-fade, so neither name is tied to a
 * fixed source. Methods that start playback or a fade first cancel the running fades, and
 * completion callbacks clear isFading only if no newer operation has begun since.
 */
#include "game/audio/AudioFade.h"

#include <utility>

#include "engine/core/GameObject.h"

void AudioFade::Awake() {
    if (!mainAudio)
        mainAudio = gameObject()->AddComponent<engine::AudioSource>();
    if (!auxiliaryAudio)
        auxiliaryAudio = gameObject()->AddComponent<engine::AudioSource>();
    ConfigureMain();
}

void AudioFade::ConfigureMain() {
    if (!mainAudio)
        return;
    mainAudio->SetIgnoreListenerPause(true);
    mainAudio->SetIgnoreListenerVolume(true);
    mainAudio->SetLoop(loop);
}

// Raising the generation makes callbacks of earlier fades harmless: one that captured 4 finds 5
// and leaves the state of the newer fade alone.
void AudioFade::KillFades() {
    ++fadeGeneration_;
    pendingFades_ = 0;
    if (mainAudio)
        mainAudio->KillFade();
    if (auxiliaryAudio)
        auxiliaryAudio->KillFade();
    isFading = false;
}

void AudioFade::CrossFade(std::shared_ptr<const engine::AudioClip> clip, float mainFadeTime,
                          float auxiliaryFadeTime, Ease mainFadeEase, Ease auxiliaryFadeEase) {
    if (!mainAudio || !auxiliaryAudio)
        return;
    KillFades();
    isFading = true;
    auxiliaryAudio->SetVolume(mainAudio->volume());
    // After the swap auxiliaryAudio is the source still playing the old clip, and it fades from
    // its current volume.
    std::swap(mainAudio, auxiliaryAudio);
    // The source that now plays the track gets the playing source's settings, so the new clip loops too.
    ConfigureMain();
    mainAudio->SetClip(std::move(clip));
    mainAudio->SetVolume(0);
    mainAudio->Stop();
    mainAudio->Play();

    unsigned generation = fadeGeneration_;
    // Both the count and isFading are set before the fades start, so a fade that finishes at once
    // is still counted. The first to finish takes 2 to 1, the second reaches 0 and clears
    // isFading, whichever order they end in.
    pendingFades_ = 2;
    auto done = [this, generation] {
        if (generation == fadeGeneration_ && --pendingFades_ == 0)
            isFading = false;
    };
    mainAudio->FadeVolume(soundVolume, mainFadeTime, std::move(mainFadeEase), done);
    auxiliaryAudio->FadeVolume(auxiliaryAudioVolume, auxiliaryFadeTime, std::move(auxiliaryFadeEase), done);
}

void AudioFade::FadeByClip(std::shared_ptr<const engine::AudioClip> clip, float time, Ease ease) {
    if (!mainAudio)
        return;
    KillFades();
    mainAudio->SetClip(std::move(clip));
    mainAudio->SetVolume(0);
    mainAudio->Stop();
    mainAudio->Play();
    isFading = true;
    unsigned generation = fadeGeneration_;
    mainAudio->FadeVolume(soundVolume, time, std::move(ease), [this, generation] {
        if (generation == fadeGeneration_)
            isFading = false;
    });
}

// Changes only the volume, from its present level; the clip is neither restarted nor started.
void AudioFade::FadeOnly(float time, Ease ease) {
    if (!mainAudio || !mainAudio->clip())
        return;
    KillFades();
    isFading = true;
    unsigned generation = fadeGeneration_;
    mainAudio->FadeVolume(soundVolume, time, std::move(ease), [this, generation] {
        if (generation == fadeGeneration_)
            isFading = false;
    });
}

void AudioFade::PlayWithoutFade(std::shared_ptr<const engine::AudioClip> clip) {
    if (!mainAudio)
        return;
    KillFades();
    mainAudio->SetClip(std::move(clip));
    mainAudio->SetVolume(soundVolume);
    mainAudio->Stop();
    mainAudio->Play();
}

void AudioFade::Stop() {
    KillFades();
    if (!mainAudio)
        return;
    mainAudio->Stop();
    mainAudio->SetVolume(soundVolume);
}

// The fading state has to be read before KillFade ends it. Cutting the outgoing half takes the
// count from 2 to 1, so the incoming fade's callback then reaches 0 and clears isFading.
void AudioFade::StopAuxiliaryAudio() {
    if (!auxiliaryAudio)
        return;
    // A cross-fade whose outgoing half is cut short ends with its other half.
    if (auxiliaryAudio->isFading() && pendingFades_ > 0 && --pendingFades_ == 0)
        isFading = false;
    auxiliaryAudio->KillFade();
    auxiliaryAudio->Stop();
    auxiliaryAudio->SetVolume(0);
}

void AudioFade::Pause() {
    if (mainAudio)
        mainAudio->Pause();
}

void AudioFade::Resume() {
    if (mainAudio)
        mainAudio->UnPause();
}

bool AudioFade::IsMute() const {
    return mainAudio && mainAudio->mute();
}

void AudioFade::SetIsMute(bool mute) {
    if (mainAudio)
        mainAudio->SetMute(mute);
}

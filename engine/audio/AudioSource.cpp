/*
 * Turns a source's settings into back-end voices: a main voice, whose id is 0 when there is none,
 * and a list of one-shots kept with their volume scales. Changes to volume, mute, pitch and loop
 * are stored and also pushed to voices already playing. Ended one-shots stay in the list until a
 * method that prunes it runs. A fade is a coroutine that calls SetVolume frame by frame until it
 * reaches its target or is killed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

struct AudioSourceFade {
    // Divides by the duration, so it must be above 0; FadeVolume handles other values itself.
    static Routine Run(AudioSource* source, float from, float to, float duration,
                       AudioSource::EaseFunction ease, std::function<void()> onComplete) {
        double elapsed = 0;
        for (;;) {
            // Frame steps summed in floating point fall a hair short of the duration; that hair is no frame.
            double progress = elapsed / duration;
            // With a duration of 1, an elapsed time of 0.999995 already counts as the end.
            float t = progress >= 1.0 - 1e-5 ? 1.0f : static_cast<float>(progress);
            float k = ease ? ease(t) : t;
            // The last step sets the target itself, whatever the ease returns for 1. Fading from 1
            // to 0.2 with k at 0.5 gives 0.6.
            source->SetVolume(t >= 1.0f ? to : from + (to - from) * k);
            if (t >= 1.0f)
                break;
            co_await NextFrame{};
            elapsed += Time::unscaledDeltaTime();
        }
        // Cleared before the callback, so a callback that starts another fade neither stops this
        // routine nor has its new handle wiped.
        source->fade_ = {};
        if (onComplete)
            onComplete();
    }
};

VoiceSettings AudioSource::Settings(float scale, bool oneShot) const {
    VoiceSettings s;
    s.volume = VoiceVolume(scale);
    s.pitch = pitch_;
    // A looping one-shot would not end by itself, so it would never be pruned.
    s.loop = oneShot ? false : loop_;
    s.ignoreListenerVolume = ignoreListenerVolume_;
    s.ignoreListenerPause = ignoreListenerPause_;
    s.source = gameObject() ? gameObject()->name() : std::string();
    s.oneShot = oneShot;
    return s;
}

// Const because oneShotCount needs it; the list is mutable for this reason.
void AudioSource::PruneOneShots() const {
    auto& backend = AudioBackend::Current();
    std::erase_if(oneShots_, [&](const auto& v) { return backend.State(v.first) == VoiceState::Stopped; });
}

void AudioSource::ApplyVolumes() {
    auto& backend = AudioBackend::Current();
    if (main_)
        backend.SetVolume(main_, VoiceVolume(1));
    // Each one-shot keeps its own scale: source volume 0.5 with scale 0.8 gives 0.4.
    for (const auto& [voice, scale] : oneShots_)
        backend.SetVolume(voice, VoiceVolume(scale));
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves the main voice playing.
    if (clip == clip_)
        return;
    if (main_) {
        AudioBackend::Current().Stop(main_);
        main_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolumes();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_)
        AudioBackend::Current().SetLoop(main_, loop);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::max(0.0f, pitch);
    if (main_)
        AudioBackend::Current().SetPitch(main_, pitch_);
    for (const auto& [voice, scale] : oneShots_)
        AudioBackend::Current().SetPitch(voice, pitch_);
}

// Read by Settings when a voice starts, so a change takes effect from the next one.
void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume_ = ignore;
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    ignoreListenerPause_ = ignore;
}

void AudioSource::Play() {
    auto& backend = AudioBackend::Current();
    // Resuming goes through UnPause, so paused one-shots continue too.
    if (isPaused()) {
        UnPause();
        return;
    }
    if (main_)
        backend.Stop(main_);
    main_ = clip_ ? backend.Play(clip_, Settings(1, false)) : 0;
}

void AudioSource::Pause() {
    auto& backend = AudioBackend::Current();
    if (main_)
        backend.SetPaused(main_, true);
    PruneOneShots();
    for (const auto& [voice, scale] : oneShots_)
        backend.SetPaused(voice, true);
}

void AudioSource::UnPause() {
    auto& backend = AudioBackend::Current();
    if (main_)
        backend.SetPaused(main_, false);
    PruneOneShots();
    for (const auto& [voice, scale] : oneShots_)
        backend.SetPaused(voice, false);
}

void AudioSource::Stop() {
    auto& backend = AudioBackend::Current();
    if (main_)
        backend.Stop(main_);
    main_ = 0;
    for (const auto& [voice, scale] : oneShots_)
        backend.Stop(voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip)
        return;
    PruneOneShots();
    float scale = std::max(0.0f, volumeScale);
    // A voice id of 0 means the back end could not play the clip, so nothing is recorded.
    if (VoiceId voice = AudioBackend::Current().Play(clip, Settings(scale, true)))
        oneShots_.emplace_back(voice, scale);
}

bool AudioSource::isPlaying() const {
    return main_ && AudioBackend::Current().State(main_) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    return main_ && AudioBackend::Current().State(main_) == VoiceState::Paused;
}

float AudioSource::time() const {
    return main_ ? static_cast<float>(AudioBackend::Current().Position(main_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    // Without a main voice the position is not remembered, and a later Play starts at 0.
    if (main_)
        AudioBackend::Current().Seek(main_, std::max(0.0f, seconds));
}

size_t AudioSource::oneShotCount() const {
    PruneOneShots();
    return oneShots_.size();
}

void AudioSource::FadeVolume(float endVolume, float duration, EaseFunction ease,
                             std::function<void()> onComplete) {
    // The replaced fade's onComplete never runs, and the new fade starts from the volume the old
    // one had reached.
    KillFade();
    endVolume = std::clamp(endVolume, 0.0f, 1.0f);
    bool canRun = gameObject() && gameObject()->activeInHierarchy() && !gameObject()->IsDestroying();
    if (duration <= 0 || !canRun) {
        SetVolume(endVolume);
        if (onComplete)
            onComplete();
        return;
    }
    fade_ = StartCoroutine(
        AudioSourceFade::Run(this, volume_, endVolume, duration, std::move(ease), std::move(onComplete)));
}

void AudioSource::KillFade() {
    if (fade_) {
        StopCoroutine(fade_);
        fade_ = {};
    }
}

bool AudioSource::isFading() const {
    return fade_ && gameObject() && gameObject()->world()->routines().IsRunning(fade_);
}

// OnDisable has dropped the main voice, so enabling again starts the clip from its beginning.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_)
        Play();
}

// The fade goes first; the volume stays where it had got to.
void AudioSource::OnDisable() {
    KillFade();
    Stop();
}

void AudioSource::OnDestroy() {
    KillFade();
    Stop();
}

} // namespace engine

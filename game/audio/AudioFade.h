#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// A self-contained player of one track with two sources, for fading it in and cross-fading to another clip.
// Fades run on unscaled time. The playing source ignores the listener's global pause and volume.
class AudioFade : public engine::Behaviour {
public:
    using Ease = engine::AudioSource::EaseFunction;
    static constexpr float defaultFadeTime = 0.25f;

    // Set by the scene; made on this object at creation when missing.
    engine::Ref<engine::AudioSource> mainAudio;
    engine::Ref<engine::AudioSource> auxiliaryAudio;
    // Volume the playing source fades to, and the volume the outgoing source fades to in a cross-fade.
    float soundVolume = 1;
    float auxiliaryAudioVolume = 0;
    bool loop = true;
    bool isFading = false;

    void Awake() override;

    // Swaps the sources: the new clip rises from 0 to soundVolume on the playing source while the old one
    // falls to auxiliaryAudioVolume; fading ends when both are done.
    void CrossFade(std::shared_ptr<const engine::AudioClip> clip, float mainFadeTime = defaultFadeTime,
                   float auxiliaryFadeTime = defaultFadeTime, Ease mainFadeEase = {},
                   Ease auxiliaryFadeEase = {});
    // Stops a running fade and starts the clip from volume 0, rising to soundVolume.
    void FadeByClip(std::shared_ptr<const engine::AudioClip> clip, float time = defaultFadeTime,
                    Ease ease = {});
    // Fades the playing source to soundVolume, when it has a clip.
    void FadeOnly(float time = defaultFadeTime, Ease ease = {});
    void PlayWithoutFade(std::shared_ptr<const engine::AudioClip> clip);
    // Stops a running fade and the playing source, and restores soundVolume.
    void Stop();
    void StopAuxiliaryAudio();
    void Pause();
    void Resume();
    bool IsMute() const;
    void SetIsMute(bool mute);

private:
    // The playing source's settings, also given to a source that becomes the playing one.
    void ConfigureMain();
    void KillFades();
    unsigned fadeGeneration_ = 0;
    int pendingFades_ = 0;
};

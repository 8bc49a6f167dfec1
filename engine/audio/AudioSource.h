#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on the current audio back end: one main voice (Play, with loop and pitch) plus any number of
// one-shots that mix over it. Disabling or destroying the source stops everything it plays.
class AudioSource : public Behaviour {
public:
    // Maps normalised fade time 0..1 to fade progress; linear when unset.
    using EaseFunction = std::function<float(float)>;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops the main voice.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1; reaches the voices already playing.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void SetIgnoreListenerVolume(bool ignore);
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore);

    // Starts the clip from its beginning (restarting it when it plays); a paused source continues where it
    // was instead. Nothing without a clip.
    void Play();
    void Pause();
    // Continues after Pause; nothing when not paused.
    void UnPause();
    // Stops the main voice and the one-shots.
    void Stop();
    // Plays the clip once over whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The main voice is playing (started, not paused, not ended).
    bool isPlaying() const;
    // The main voice is paused (by Pause, not by the listener).
    bool isPaused() const;
    // Seconds into the main voice's clip; 0 when it is not playing.
    float time() const;
    void SetTime(float seconds);
    // One-shots still sounding.
    size_t oneShotCount() const;

    // Moves the volume from its current value to endVolume over `duration` seconds of unscaled time (so it
    // runs on while the game is paused), replacing a running fade. onComplete runs when the end is reached,
    // not when the fade is killed. A duration of 0 or less, or a source on an inactive object, sets the end
    // volume at once.
    void FadeVolume(float endVolume, float duration, EaseFunction ease = {},
                    std::function<void()> onComplete = {});
    void KillFade();
    bool isFading() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct AudioSourceFade;
    VoiceSettings Settings(float scale, bool oneShot) const;
    float VoiceVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void PruneOneShots() const;
    void ApplyVolumes();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    float pitch_ = 1;
    bool playOnAwake_ = true;
    bool ignoreListenerVolume_ = false;
    bool ignoreListenerPause_ = false;
    VoiceId main_ = 0;
    mutable std::vector<std::pair<VoiceId, float>> oneShots_; // voice, volume scale
    RoutineHandle fade_;
};

} // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing sound of a back end.
using VoiceId = uint64_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
    float volume = 1;  // 0..1, the source's volume (times the one-shot scale, 0 when muted)
    float pitch = 1;   // playback speed
    bool loop = false; // plays again from the start when it ends
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    double startAt = 0;   // seconds into the clip
    std::string source;   // name of the object that plays it, for diagnostics and tests
    bool oneShot = false; // fire-and-forget play of a source (it cannot be paused or stopped alone)
};

// Where the audio sources send their sounds. Positions advance with the engine's unscaled time, so a paused
// game (time scale 0) keeps its music and fades running. Every call with an unknown or ended voice is ignored
// and reads as stopped.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;

    // Starts a voice; 0 when it cannot play (no clip, or the device refuses).
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;

    virtual VoiceState State(VoiceId voice) = 0;
    // Seconds into the clip (0 once stopped).
    virtual double Position(VoiceId voice) = 0;

    // The listener's global volume (0..1) and pause, applied to every voice that does not ignore them.
    virtual void SetListenerVolume(float volume) = 0;
    virtual void SetListenerPaused(bool paused) = 0;

    // The back end the sources use: the silent one unless another was installed.
    static AudioBackend& Current();
    // Replaces the current back end (stopping nothing: the old one's voices go with it); null installs a
    // fresh silent back end. The listener's volume and pause are handed to the new one.
    static void Install(std::unique_ptr<AudioBackend> backend);
};

} // namespace engine

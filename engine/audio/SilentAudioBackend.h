#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The back end of headless runs and tests: nothing is heard, but every voice keeps its exact state and
// position, advancing with the engine's unscaled time, so callers can check what plays. The device back end
// uses it as its model of what should be sounding.
class SilentAudioBackend : public AudioBackend {
public:
    // One started voice, as it was started.
    struct PlayRecord {
        std::string clip;
        std::string source;
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        double at = 0; // unscaled seconds since start-up
    };

    const char* Name() const override { return "silent"; }

    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    VoiceState State(VoiceId voice) override;
    double Position(VoiceId voice) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPaused(bool paused) override;

    // Every voice started, in order.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    // Clip names of the voices heard now (playing, not paused by themselves or by the listener), oldest
    // first.
    std::vector<std::string> Sounding();
    // The voice's own volume, and what reaches the ear after the listener's volume; 0 for an ended voice.
    float Volume(VoiceId voice);
    float EffectiveVolume(VoiceId voice);
    std::shared_ptr<const AudioClip> Clip(VoiceId voice);
    bool IsHeard(VoiceId voice);
    float listenerVolume() const { return listenerVolume_; }
    bool listenerPaused() const { return listenerPaused_; }
    size_t VoiceCount();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool paused = false;
        double position = 0; // at `since`
        double since = 0;
    };
    bool Runs(const Voice& v) const;
    // Brings the voice's position up to now; false (and the voice removed) when it has ended.
    Voice* Settle(VoiceId id);
    void SettleAll();

    std::map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> plays_;
    VoiceId next_ = 1;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

} // namespace engine

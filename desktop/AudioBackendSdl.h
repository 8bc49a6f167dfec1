#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

struct Mix_Chunk;

namespace desktop {

// Sound through the machine's audio device. Each voice is a mixer channel playing a decoded chunk (the music
// loop is a channel that repeats). What should be sounding, and where, is kept by a silent back end as the
// model, so positions and states read exactly as they do headless; the device follows it.
// Pitch is not applied on the device: every voice plays at its clip's own speed.
class AudioBackendSdl : public engine::AudioBackend {
public:
    // Opens the audio device; nothing (and one log line) when there is none, as on CI and headless machines.
    static std::unique_ptr<AudioBackendSdl> Open();
    // Installs the device back end when a device opens, else keeps the silent one. True when sound is heard.
    static bool InstallDefault();

    ~AudioBackendSdl() override;
    AudioBackendSdl(const AudioBackendSdl&) = delete;
    AudioBackendSdl& operator=(const AudioBackendSdl&) = delete;

    const char* Name() const override { return "sdl"; }

    engine::VoiceId Play(const std::shared_ptr<const engine::AudioClip>& clip,
                         const engine::VoiceSettings& settings) override;
    void Stop(engine::VoiceId voice) override;
    void SetPaused(engine::VoiceId voice, bool paused) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    void SetPitch(engine::VoiceId voice, float pitch) override;
    void SetLoop(engine::VoiceId voice, bool loop) override;
    void Seek(engine::VoiceId voice, double seconds) override;
    engine::VoiceState State(engine::VoiceId voice) override;
    double Position(engine::VoiceId voice) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPaused(bool paused) override;

    // The mixer channel of a voice (-1 when it has none) and that channel's volume (0..128), for checks.
    int ChannelOf(engine::VoiceId voice) const;
    int ChannelVolume(engine::VoiceId voice) const;

private:
    AudioBackendSdl(int frequency, int channels, int bytesPerFrame);

    struct Voice {
        int channel = -1;
        // A chunk made for this voice alone (a tail or a rotated loop after a seek), freed with the voice.
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> own{nullptr, nullptr};
        std::shared_ptr<const engine::AudioClip> clip;
        bool loop = false;
    };
    struct CachedChunk {
        std::weak_ptr<const engine::AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip);
    // Starts a chunk on a free channel for the voice (or none when the device refuses).
    void Start(engine::VoiceId id, Voice& voice, Mix_Chunk* chunk, bool loop);
    // Plays the voice on the device from `seconds` into its clip.
    void StartAt(engine::VoiceId id, Voice& voice, double seconds);
    void Halt(Voice& voice);
    void Sync(engine::VoiceId id, Voice& voice);
    // Drops device voices that the model has ended.
    void Forget(engine::VoiceId id);
    void ForgetEnded();

    engine::SilentAudioBackend model_;
    std::map<engine::VoiceId, Voice> voices_;
    std::map<const engine::AudioClip*, CachedChunk> chunks_;
    int channelCount_ = 0;
    int bytesPerFrame_ = 4;
    int frequency_ = 44100;
};

} // namespace desktop

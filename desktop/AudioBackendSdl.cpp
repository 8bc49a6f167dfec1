#include "desktop/AudioBackendSdl.h"

#include "desktop/SdlLibrary.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/log/Log.h"

namespace desktop {

using engine::VoiceId;
using engine::VoiceState;

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

void FreeOwnChunk(Mix_Chunk* chunk) {
    if (!chunk)
        return;
    if (chunk->allocated)
        SDL_free(chunk->abuf);
    delete chunk;
}

void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// An in-memory clip as WAV bytes, so the mixer converts it to the device's format as it does a file.
std::string AsWav(const engine::AudioClip& clip) {
    const auto& samples = clip.samples();
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(clip.channels()));
    Put32(out, static_cast<uint32_t>(clip.frequency()));
    Put32(out, static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
    Put16(out, static_cast<uint16_t>(clip.channels() * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}
// The sound libraries under SDL (ALSA above all) print their own complaints to the process's standard error
// while they look for a device; on a machine without a sound card that is a screenful before the game's one
// line. For the scope, file descriptor 2 goes to /dev/null; what SDL has to say comes back through its error
// text. Start-up runs this on the main thread before anything else writes to the console.
class HushedStderr {
public:
    HushedStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || ::dup2(null, 2) < 0) {
            if (saved_ >= 0)
                ::close(saved_);
            saved_ = -1;
        }
        if (null >= 0)
            ::close(null);
    }
    ~HushedStderr() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    HushedStderr(const HushedStderr&) = delete;
    HushedStderr& operator=(const HushedStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

std::unique_ptr<AudioBackendSdl> AudioBackendSdl::Open() {
    bool opened = false;
    std::string failure;
    if (!sdl::Load(sdl::Library::Mixer, failure)) {
        // A broken installation, unlike a machine without a sound device: said even without --log.
        engine::Log::WarnAlways("no sound (" + failure + "); the game plays silently");
        return nullptr;
    }
    {
        HushedStderr hush;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            opened = true;
        }
    }
    if (!opened) {
        engine::Log::Warn("no audio device (" + failure + "); the game plays silently");
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    int bytesPerFrame = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels);
    return std::unique_ptr<AudioBackendSdl>(new AudioBackendSdl(frequency, channels, bytesPerFrame));
}

bool AudioBackendSdl::InstallDefault() {
    auto backend = Open();
    if (!backend)
        return false;
    engine::AudioBackend::Install(std::move(backend));
    return true;
}

AudioBackendSdl::AudioBackendSdl(int frequency, int /*channels*/, int bytesPerFrame)
    : bytesPerFrame_(bytesPerFrame), frequency_(frequency) {
    channelCount_ = Mix_AllocateChannels(kFirstChannels);
}

AudioBackendSdl::~AudioBackendSdl() {
    Mix_HaltChannel(-1);
    voices_.clear();
    for (auto& [key, cached] : chunks_)
        Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    HushedStderr hush;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioBackendSdl::ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    // Drop the chunks of clips nobody holds any more.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto it = chunks_.find(clip.get()); it != chunks_.end())
        return it->second.chunk;
    Mix_Chunk* chunk = nullptr;
    if (clip->isFileClip()) {
        chunk = Mix_LoadWAV(clip->filePath().c_str());
    } else {
        std::string wav = AsWav(*clip);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    if (!chunk) {
        engine::Log::Warn("sound " + clip->name() + " cannot be decoded: " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

void AudioBackendSdl::Start(VoiceId id, Voice& voice, Mix_Chunk* chunk, bool loop) {
    // Held so the mixer hears no sample of the new voice before its volume is set.
    SDL_LockAudio();
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    while (channel < 0 && channelCount_ < kMaxChannels) {
        channelCount_ = Mix_AllocateChannels(std::min(kMaxChannels, channelCount_ * 2));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    voice.channel = channel;
    if (channel < 0) {
        SDL_UnlockAudio();
        return;
    }
    // A channel the mixer handed out again is no longer another voice's.
    for (auto& [otherId, other] : voices_)
        if (otherId != id && other.channel == channel)
            other.channel = -1;
    Sync(id, voice);
    SDL_UnlockAudio();
}

void AudioBackendSdl::StartAt(VoiceId id, Voice& voice, double seconds) {
    Halt(voice);
    Mix_Chunk* base = ChunkFor(voice.clip);
    if (!base)
        return;
    uint64_t frames = static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * frequency_));
    uint64_t offset =
        std::min<uint64_t>(frames * bytesPerFrame_, base->alen / bytesPerFrame_ * bytesPerFrame_);
    if (offset == 0) {
        Start(id, voice, base, voice.loop);
        return;
    }
    if (offset >= base->alen)
        return;
    auto* chunk = new Mix_Chunk{};
    chunk->volume = MIX_MAX_VOLUME;
    chunk->alen = base->alen;
    if (voice.loop) {
        // The loop rotated to start at the offset: repeating it is the same as looping from there.
        chunk->abuf = static_cast<Uint8*>(SDL_malloc(base->alen));
        if (!chunk->abuf) {
            delete chunk;
            return;
        }
        chunk->allocated = 1;
        std::memcpy(chunk->abuf, base->abuf + offset, base->alen - offset);
        std::memcpy(chunk->abuf + (base->alen - offset), base->abuf, offset);
    } else {
        // The rest of the clip, read in place.
        chunk->allocated = 0;
        chunk->abuf = base->abuf + offset;
        chunk->alen = static_cast<Uint32>(base->alen - offset);
    }
    voice.own = {chunk, FreeOwnChunk};
    Start(id, voice, chunk, voice.loop);
}

void AudioBackendSdl::Halt(Voice& voice) {
    if (voice.channel >= 0)
        Mix_HaltChannel(voice.channel);
    voice.channel = -1;
    voice.own.reset();
}

void AudioBackendSdl::Sync(VoiceId id, Voice& voice) {
    if (voice.channel < 0)
        return;
    Mix_Volume(voice.channel, static_cast<int>(std::lround(model_.EffectiveVolume(id) * MIX_MAX_VOLUME)));
    bool heard = model_.IsHeard(id);
    if (!heard && !Mix_Paused(voice.channel))
        Mix_Pause(voice.channel);
    else if (heard && Mix_Paused(voice.channel))
        Mix_Resume(voice.channel);
}

void AudioBackendSdl::Forget(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end())
        return;
    Halt(it->second);
    voices_.erase(it);
}

void AudioBackendSdl::ForgetEnded() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (model_.State(it->first) == VoiceState::Stopped) {
            // Played out (at most its last buffer remains, which the halt cuts).
            Halt(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

VoiceId AudioBackendSdl::Play(const std::shared_ptr<const engine::AudioClip>& clip,
                              const engine::VoiceSettings& settings) {
    ForgetEnded();
    engine::VoiceSettings modelSettings = settings;
    modelSettings.pitch = 1; // the device plays every clip at its own speed
    VoiceId id = model_.Play(clip, modelSettings);
    if (!id || model_.State(id) == VoiceState::Stopped)
        return id;
    Voice& voice = voices_[id];
    voice.clip = clip;
    voice.loop = settings.loop;
    if (settings.startAt > 0) {
        StartAt(id, voice, model_.Position(id));
    } else if (Mix_Chunk* chunk = ChunkFor(clip)) {
        Start(id, voice, chunk, voice.loop);
    }
    return id;
}

void AudioBackendSdl::Stop(VoiceId voice) {
    model_.Stop(voice);
    Forget(voice);
}

void AudioBackendSdl::SetPaused(VoiceId voice, bool paused) {
    model_.SetPaused(voice, paused);
    if (auto it = voices_.find(voice); it != voices_.end())
        Sync(voice, it->second);
}

void AudioBackendSdl::SetVolume(VoiceId voice, float volume) {
    model_.SetVolume(voice, volume);
    if (auto it = voices_.find(voice); it != voices_.end())
        Sync(voice, it->second);
}

void AudioBackendSdl::SetPitch(VoiceId /*voice*/, float /*pitch*/) {}

void AudioBackendSdl::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.loop == loop)
        return;
    model_.SetLoop(voice, loop);
    if (model_.State(voice) == VoiceState::Stopped) {
        Forget(voice);
        return;
    }
    // The channel's repeat count is fixed when it starts: start it again from where it is.
    it->second.loop = loop;
    StartAt(voice, it->second, model_.Position(voice));
}

void AudioBackendSdl::Seek(VoiceId voice, double seconds) {
    model_.Seek(voice, seconds);
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    if (model_.State(voice) == VoiceState::Stopped) {
        Forget(voice);
        return;
    }
    StartAt(voice, it->second, model_.Position(voice));
}

VoiceState AudioBackendSdl::State(VoiceId voice) {
    VoiceState state = model_.State(voice);
    if (state == VoiceState::Stopped)
        Forget(voice);
    return state;
}

double AudioBackendSdl::Position(VoiceId voice) {
    return model_.Position(voice);
}

void AudioBackendSdl::SetListenerVolume(float volume) {
    model_.SetListenerVolume(volume);
    ForgetEnded();
    for (auto& [id, voice] : voices_)
        Sync(id, voice);
}

void AudioBackendSdl::SetListenerPaused(bool paused) {
    model_.SetListenerPaused(paused);
    ForgetEnded();
    for (auto& [id, voice] : voices_)
        Sync(id, voice);
}

int AudioBackendSdl::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1 : it->second.channel;
}

int AudioBackendSdl::ChannelVolume(VoiceId voice) const {
    int channel = ChannelOf(voice);
    return channel < 0 ? 0 : Mix_Volume(channel, -1);
}

} // namespace desktop

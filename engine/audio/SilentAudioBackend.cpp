/*
 * Simulates playback by arithmetic on the clock: a voice stores a position and the time at which
 * it was valid, and nothing advances in between. Apart from Stop, calls on a voice first go
 * through Settle, which adds the time elapsed since then and drops a voice that has ended. A
 * change that affects speed or pausing must settle first, so that the past counts under the old
 * values and the future under the new ones.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
double Now() {
    return Time::realtimeSinceStartupAsDouble();
}
} // namespace

bool SilentAudioBackend::Runs(const Voice& v) const {
    return !v.paused && !(listenerPaused_ && !v.settings.ignoreListenerPause);
}

// Two seconds after the last settling, a running voice at pitch 1.5 has moved on by 3 seconds of
// clip. The returned pointer refers into voices_, so it is valid only until that voice is erased.
SilentAudioBackend::Voice* SilentAudioBackend::Settle(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end())
        return nullptr;
    Voice& v = it->second;
    double now = Now();
    if (Runs(v))
        v.position += std::max(0.0, now - v.since) * v.settings.pitch;
    // Moved on for paused voices too; otherwise the time spent paused would be added on resuming.
    v.since = now;
    double length = v.clip->lengthAsDouble();
    if (v.position >= length) {
        // A looping clip with no length ends as well, since fmod by zero would give NaN.
        if (!v.settings.loop || length <= 0) {
            voices_.erase(it);
            return nullptr;
        }
        // 7.5 seconds into a looping 3-second clip becomes 1.5.
        v.position = std::fmod(v.position, length);
    }
    return &v;
}

void SilentAudioBackend::SettleAll() {
    // Settle may erase from voices_, which would break an iteration over the map itself, so the
    // ids are copied first.
    std::vector<VoiceId> ids;
    for (const auto& [id, v] : voices_)
        ids.push_back(id);
    for (VoiceId id : ids)
        Settle(id);
}

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                 const VoiceSettings& settings) {
    if (!clip)
        return 0;
    Voice v;
    v.clip = clip;
    v.settings = settings;
    v.settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
    // A negative pitch becomes 0, which holds the voice where it is, so playback never runs
    // backwards.
    v.settings.pitch = std::max(0.0f, settings.pitch);
    v.position = std::clamp(settings.startAt, 0.0, std::max(0.0, clip->lengthAsDouble()));
    v.since = Now();
    VoiceId id = next_++;
    plays_.push_back(
        {clip->name(), settings.source, v.settings.volume, settings.loop, settings.oneShot, v.since});
    voices_.emplace(id, std::move(v));
    // A clip with no length has ended the moment it started.
    Settle(id);
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Settle(voice))
        v->paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Settle(voice))
        v->settings.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Settle(voice))
        v->settings.pitch = std::max(0.0f, pitch);
}

void SilentAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Settle(voice))
        v->settings.loop = loop;
}

void SilentAudioBackend::Seek(VoiceId voice, double seconds) {
    if (Voice* v = Settle(voice)) {
        v->position = std::clamp(seconds, 0.0, v->clip->lengthAsDouble());
        // Applies a seek to the very end at once: a voice that does not loop finishes, a looping
        // one wraps to 0.
        Settle(voice);
    }
}

VoiceState SilentAudioBackend::State(VoiceId voice) {
    Voice* v = Settle(voice);
    if (!v)
        return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double SilentAudioBackend::Position(VoiceId voice) {
    Voice* v = Settle(voice);
    return v ? v->position : 0.0;
}

void SilentAudioBackend::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::SetListenerPaused(bool paused) {
    // Positions so far count at the old pause state.
    SettleAll();
    listenerPaused_ = paused;
}

std::vector<std::string> SilentAudioBackend::Sounding() {
    SettleAll();
    std::vector<std::string> out;
    // Ids rise with each start and the map is sorted by id, which gives the oldest-first order.
    for (const auto& [id, v] : voices_)
        if (Runs(v))
            out.push_back(v.clip->name());
    return out;
}

float SilentAudioBackend::Volume(VoiceId voice) {
    Voice* v = Settle(voice);
    return v ? v->settings.volume : 0.0f;
}

float SilentAudioBackend::EffectiveVolume(VoiceId voice) {
    Voice* v = Settle(voice);
    if (!v)
        return 0.0f;
    return v->settings.volume * (v->settings.ignoreListenerVolume ? 1.0f : listenerVolume_);
}

std::shared_ptr<const AudioClip> SilentAudioBackend::Clip(VoiceId voice) {
    Voice* v = Settle(voice);
    return v ? v->clip : nullptr;
}

bool SilentAudioBackend::IsHeard(VoiceId voice) {
    Voice* v = Settle(voice);
    return v && Runs(*v);
}

size_t SilentAudioBackend::VoiceCount() {
    SettleAll();
    return voices_.size();
}

} // namespace engine

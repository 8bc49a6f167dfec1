/*
 * Holds the one back end in use, making a silent one on first need, and carries the listener's
 * settings over when it is replaced.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
} // namespace

AudioBackend& AudioBackend::Current() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<SilentAudioBackend>();
    return *slot;
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    auto& slot = Slot();
    slot = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The new back end has not seen earlier listener changes, so both values are pushed to it.
    slot->SetListenerVolume(AudioListener::volume());
    slot->SetListenerPaused(AudioListener::pause());
}

} // namespace engine

/*
 * Keeps the global volume and pause and passes each change on to the current back end.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {
// Stored here as well as sent on, because AudioBackend::Install reads both values for a new back
// end.
struct ListenerState {
    float volume = 1;
    bool paused = false;
};
ListenerState g_listener;
} // namespace

float AudioListener::volume() {
    return g_listener.volume;
}

void AudioListener::SetVolume(float volume) {
    g_listener.volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().SetListenerVolume(g_listener.volume);
}

bool AudioListener::pause() {
    return g_listener.paused;
}

void AudioListener::SetPause(bool paused) {
    g_listener.paused = paused;
    AudioBackend::Current().SetListenerPaused(paused);
}

} // namespace engine

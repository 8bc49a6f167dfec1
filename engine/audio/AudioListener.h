#pragma once

namespace engine {

// The ear of the game: one global volume and pause over every source that does not ignore them.
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace engine

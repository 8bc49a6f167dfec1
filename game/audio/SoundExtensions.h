#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

// Volume fades of one audio source, on unscaled time (they run on while the game is paused).
class SoundExtensions {
public:
    // Sets the clip, then PlayWithFadeIn(source, volume, duration).
    static void PlayWithFadeIn(engine::AudioSource* source, std::shared_ptr<const engine::AudioClip> clip,
                               float volume, float duration);
    // Starts the source and raises its volume from 0 to `volume` over `duration` seconds.
    static void PlayWithFadeIn(engine::AudioSource* source, float volume, float duration);
    // Moves the volume from where it is to `volume` over `duration` seconds; the source keeps playing.
    static void StopWithFadeOut(engine::AudioSource* source, float volume, float duration);
};

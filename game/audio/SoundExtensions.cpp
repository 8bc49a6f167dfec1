/*
 * Starts or lowers a source by fading its volume. The overload that takes a clip assigns it and
 * hands over to the other one, and a null source is ignored throughout.
 */
#include "game/audio/SoundExtensions.h"

#include <utility>

void SoundExtensions::PlayWithFadeIn(engine::AudioSource* source,
                                     std::shared_ptr<const engine::AudioClip> clip, float volume,
                                     float duration) {
    if (!source)
        return;
    source->SetClip(std::move(clip));
    PlayWithFadeIn(source, volume, duration);
}

void SoundExtensions::PlayWithFadeIn(engine::AudioSource* source, float volume, float duration) {
    if (!source)
        return;
    // Silent first, so the start of the clip is not heard at the old volume.
    source->KillFade();
    source->SetVolume(0);
    source->Play();
    source->FadeVolume(volume, duration);
}

void SoundExtensions::StopWithFadeOut(engine::AudioSource* source, float volume, float duration) {
    if (!source)
        return;
    // Only the volume moves; the source is not stopped when the fade ends.
    source->FadeVolume(volume, duration);
}

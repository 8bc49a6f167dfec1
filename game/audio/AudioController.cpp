/*
 * Looks up sounds by name in a cue table and plays them on child audio sources. Awake makes the
 * missing sources and loads the table if the scene supplied none; the play methods then find an
 * entry, check that it has a clip and drive a source with the entry's volume. Music uses two
 * sources, so that during a cross-fade the old track can fade out on one while the new one rises
 * on the other. With the music option off a requested track still runs, but muted, whereas effects
 * are not started at all when their option is off.
 */
#include "game/audio/AudioController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/template/TypeRegistry.h"
#include "game/audio/SoundConstants.h"
#include "game/audio/SoundExtensions.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/GameOptions.h"

namespace {
// File clips hold only their header facts, so keeping every clip ever named is cheap, and the sound device
// keeps its decoded copy warm across scenes.
std::shared_ptr<const engine::AudioClip> CachedClip(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
    auto it = clips.find(path);
    if (it != clips.end())
        return it->second;
    // A failed load is not stored, so the next request for the same path tries again.
    auto clip = engine::AudioClip::Load(path);
    if (clip)
        clips.emplace(path, clip);
    return clip;
}
// The comma expression runs the registration during static initialisation and yields true just to
// have a value to store.
const bool kRegistered = (engine::RegisterComponent<AudioController>("AudioController"), true);
} // namespace

void AudioController::Reflect(engine::TypeBuilder<AudioController>& t) {
    (void)kRegistered;
    t.Field("backgroundMusic", &AudioController::backgroundMusic)
        .Field("soundEffect", &AudioController::soundEffect)
        .Field("specialEffect", &AudioController::specialEffect)
        .Field("fadingMusic", &AudioController::fadingMusic);
}

std::vector<AudioController::SoundInfo> AudioController::LoadSoundInfos(const std::string& resourcePath) {
    std::vector<SoundInfo> out;
    auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Log::Warn("sound cue table not found: " + resourcePath);
        return out;
    }
    // The false argument turns off parse exceptions; malformed text gives a discarded value, which
    // the next check catches.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("soundInfos") ||
        !doc["soundInfos"].is_array()) {
        engine::Log::Error("sound cue table " + resourcePath +
                           " is not an object with a \"soundInfos\" list");
        return out;
    }
    int index = 0;
    for (const auto& entry : doc["soundInfos"]) {
        // The index advances for skipped entries too, so messages give the position in the file,
        // counted from 0: if entry 1 is bad, the one after it is still reported as entry 2.
        std::string where = resourcePath + " entry " + std::to_string(index++);
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
            engine::Log::Error(where + ": needs a text \"id\"; skipped");
            continue;
        }
        SoundInfo info;
        info.id = entry["id"].get<std::string>();
        // An entry whose clip is absent, null or fails to load stays in the table with a null
        // clip, which is why the play methods test audioClip as well as the entry.
        if (entry.contains("audioClip") && entry["audioClip"].is_string()) {
            std::string path = entry["audioClip"].get<std::string>();
            info.audioClip = CachedClip(path);
            if (!info.audioClip)
                engine::Log::Error(where + " (" + info.id + "): sound " + path +
                                   " cannot be loaded; it plays nothing");
        } else if (entry.contains("audioClip") && !entry["audioClip"].is_null()) {
            engine::Log::Error(where + " (" + info.id + "): \"audioClip\" must be a resource path");
        }
        if (entry.contains("clipVolume")) {
            if (entry["clipVolume"].is_number()) {
                // For example, 1.5 is reported and stored as 1, and -0.2 is stored as 0. A value
                // that is not a number leaves the field's default of 1.
                float v = entry["clipVolume"].get<float>();
                if (v < 0 || v > 1)
                    engine::Log::Warn(where + " (" + info.id + "): clip volume outside 0..1 is clamped");
                info.clipVolume = std::clamp(v, 0.0f, 1.0f);
            } else {
                engine::Log::Error(where + " (" + info.id + "): \"clipVolume\" must be a number; 1 is used");
            }
        }
        out.push_back(std::move(info));
    }
    return out;
}

engine::AudioSource* AudioController::MakeSource(const char* name, bool loop) {
    auto* world = gameObject()->world();
    auto* child = world->CreateGameObject(name, gameObject()->scene());
    child->transform()->SetParent(transform());
    auto* source = child->AddComponent<engine::AudioSource>();
    // The source must stay silent until a play method gives it something to play.
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    return source;
}

// Fills only the empty references, so repeated calls keep existing sources. Methods that go on to
// use a source without a null check call this first.
void AudioController::EnsureSources() {
    if (!backgroundMusic)
        backgroundMusic = MakeSource("BackgroundMusic", true);
    if (!soundEffect)
        soundEffect = MakeSource("SoundEffect", false);
    if (!specialEffect)
        specialEffect = MakeSource("SpecialEffect", false);
    if (!fadingMusic)
        fadingMusic = MakeSource("FadingMusic", true);
}

void AudioController::Awake() {
    EnsureSources();
    if (soundInfos.empty())
        soundInfos = LoadSoundInfos(CueTablePath);
    cacheAudioClips.clear();
    // Only a source that the scene set up with a clip starts here; a source just made by
    // EnsureSources waits for a play call.
    if (GameOptions::Instance().IsMusicOn() && backgroundMusic->clip()) {
        backgroundMusic->Play();
        backgroundMusic->UnPause();
    }
}

// Linear search with an exact match; of two entries with the same id the first wins. The pointer
// refers into soundInfos, so it must not be kept across a change to that vector.
const AudioController::SoundInfo* AudioController::GetAudioClip(const std::string& name) const {
    for (const auto& info : soundInfos)
        if (info.id == name)
            return &info;
    return nullptr;
}

void AudioController::RecordCacheAudioClip(const std::string& name,
                                           std::shared_ptr<const engine::AudioClip> clip) {
    cacheAudioClips[name] = std::move(clip);
}

void AudioController::PlaySound(const std::string& name, float /*volume*/) {
    if (!GameOptions::Instance().IsSoundEffectsOn())
        return;
    const SoundInfo* info = GetAudioClip(name);
    if (!info || !info->audioClip)
        return;
    EnsureSources();
    soundEffect->PlayOneShot(info->audioClip, info->clipVolume);
}

void AudioController::PlayIntervalSound(const std::string& name, float volume, float interval) {
    // The effects switch silences interval sounds too: a player who turned effects off hears none.
    if (!GameOptions::Instance().IsSoundEffectsOn())
        return;
    double now = engine::Time::realtimeSinceStartupAsDouble();
    // Only the latest name is remembered. With an interval of 0.1, a sound played at 5.00 is
    // dropped at 5.05 and, since a dropped call does not move the time stamp, plays again at 5.11.
    // Another name in between replaces the memory, so A, B, A in quick succession all pass.
    if (name == lastIntervalClipName && now - lastPlayTimeStamp <= interval)
        return;
    lastPlayTimeStamp = now;
    lastIntervalClipName = name;
    PlaySound(name, volume);
}

void AudioController::PlayBackgroundMusic(const std::string& name, bool isFadeIn) {
    const SoundInfo* info = GetAudioClip(name);
    if (!info || !info->audioClip) {
        engine::Log::Warn("no music entry with a sound named " + name);
        return;
    }
    EnsureSources();
    engine::AudioSource* music = backgroundMusic.get();
    // Muting instead of returning keeps the track running, so it becomes audible as soon as the
    // option is switched on.
    music->SetMute(!GameOptions::Instance().IsMusicOn());
    if (isFadeIn) {
        // Stopping first makes the clip begin from its start even when the same track was playing
        // or paused.
        music->Stop();
        SoundExtensions::PlayWithFadeIn(music, info->audioClip, info->clipVolume, MusicFadeTime);
        return;
    }
    // A fade still running would go on changing the volume set on the next line.
    music->KillFade();
    music->SetVolume(info->clipVolume);
    if (music->clip() != info->audioClip) {
        music->SetClip(info->audioClip);
        music->Play();
    } else if (!music->isPlaying()) {
        // The same track, stopped or paused: asked to play, it plays (a paused one continues).
        music->Play();
    }
}

// The music source always ends up with the requested track, and fadingMusic takes over whatever
// was playing. Going from A to B and quickly back to A cuts the fading A, moves B to the fading
// source at its current volume and starts A again from silence, so no more than two tracks sound
// at once.
void AudioController::CrossFadeBackgroundMusic(const std::string& name, float fadeTime) {
    const SoundInfo* info = GetAudioClip(name);
    if (!info || !info->audioClip) {
        engine::Log::Warn("no music entry with a sound named " + name);
        return;
    }
    EnsureSources();
    engine::AudioSource* music = backgroundMusic.get();
    engine::AudioSource* outgoing = fadingMusic.get();
    const bool muted = !GameOptions::Instance().IsMusicOn();
    music->SetMute(muted);
    outgoing->SetMute(muted);
    if (music->clip() == info->audioClip && music->isPlaying()) {
        // Back on the same screen's track: it carries on, at its own volume.
        music->FadeVolume(info->clipVolume, fadeTime);
        return;
    }
    // The fading source may still carry a track from an earlier cross-fade; it has to be free
    // before it takes the current one.
    outgoing->KillFade();
    outgoing->Stop();
    // Clip, volume and position are copied so the old track carries on where it was. If it had
    // only risen to 0.4, it falls from 0.4 rather than jumping to full volume. A paused or stopped
    // track is not carried over.
    if (music->clip() && music->isPlaying()) {
        outgoing->SetClip(music->clip());
        outgoing->SetVolume(music->volume());
        outgoing->Play();
        outgoing->SetTime(music->time());
        // The callback runs after this method has returned, so it holds an engine reference it can
        // test instead of a raw pointer to a source that may be gone by then.
        engine::Ref<engine::AudioSource> fading(outgoing);
        outgoing->FadeVolume(0, fadeTime, {}, [fading] {
            if (fading)
                fading->Stop();
        });
    }
    // Only now may the music source be reset, because its clip, volume and time were read above.
    music->KillFade();
    music->Stop();
    music->SetClip(info->audioClip);
    // Set before Play so the new track does not start at the volume of the old one.
    music->SetVolume(0);
    music->Play();
    music->FadeVolume(info->clipVolume, fadeTime);
}

void AudioController::StopBackgroundMusic() {
    PauseBackgroundMusic();
}

// The main track is paused and keeps its place, while the outgoing one is stopped for good;
// resuming brings back the main track only.
void AudioController::PauseBackgroundMusic() {
    if (backgroundMusic)
        backgroundMusic->Pause();
    // A track still giving way would otherwise be heard alone.
    if (fadingMusic)
        fadingMusic->Stop();
}

void AudioController::ResumeBackgroundMusic() {
    if (!GameOptions::Instance().IsMusicOn())
        return;
    EnsureSources();
    if (!backgroundMusic->clip()) {
        PlayBackgroundMusic(SoundConstants::GameBGM, true);
        return;
    }
    if (!backgroundMusic->isPlaying())
        backgroundMusic->Play();
}

void AudioController::BackgroundMusicFadeDown() {
    if (backgroundMusic)
        SoundExtensions::StopWithFadeOut(backgroundMusic.get(), 0, MusicFadeTime);
}

void AudioController::MuteBackgroundMusic(bool muted) {
    if (backgroundMusic)
        backgroundMusic->SetMute(muted);
}

void AudioController::MuteSound(bool muted) {
    engine::AudioListener::SetVolume(muted ? 0.0f : 1.0f);
}

void AudioController::PauseSoundEffect() {
    if (soundEffect)
        soundEffect->Pause();
}

void AudioController::StopSoundEffect() {
    if (soundEffect)
        soundEffect->Stop();
    // The option is written even when there is no effects source to stop.
    CPlayerPrefs::SetInt(GameOptions::SfxOptionKey, 0);
}

// Music is muted rather than stopped, so turning the option off and on again does not lose the
// position in the track. Without a clip nothing is started.
void AudioController::ApplyOptions() {
    EnsureSources();
    bool musicOn = GameOptions::Instance().IsMusicOn();
    backgroundMusic->SetMute(!musicOn);
    fadingMusic->SetMute(!musicOn);
    // Only the track this scene already has: switching music on never changes which track it is.
    if (musicOn && backgroundMusic->clip() && !backgroundMusic->isPlaying())
        backgroundMusic->Play();
    if (!GameOptions::Instance().IsSoundEffectsOn())
        soundEffect->Stop();
}

#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/app/MonoSingleton.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// Every piece of music and every sound effect of the game: one source for the music, one for effects, and
// the cue table of named sounds. The music switch mutes the music; the effects switch silences the
// effects (both from the player's options).
class AudioController : public MonoSingleton<AudioController> {
public:
    // One named entry of the cue table.
    struct SoundInfo {
        std::string id;
        std::shared_ptr<const engine::AudioClip> audioClip;
        float clipVolume = 1;
    };

    // The data asset the cue table is read from when the scene gives the controller none.
    static constexpr const char* CueTablePath = "Asset/AudioController";
    // Seconds of the music fades.
    static constexpr float MusicFadeTime = 3.0f;
    // Seconds over which one screen's track gives way to the next.
    static constexpr float MusicCrossFadeTime = 1.5f;

    static void Reflect(engine::TypeBuilder<AudioController>& t);

    // Set by the scene; made as child objects at creation when the scene gives none.
    engine::Ref<engine::AudioSource> backgroundMusic;
    engine::Ref<engine::AudioSource> soundEffect;
    engine::Ref<engine::AudioSource> specialEffect;
    // The track that is giving way during a cross-fade; made at creation when the scene gives none.
    engine::Ref<engine::AudioSource> fadingMusic;
    std::vector<SoundInfo> soundInfos;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> cacheAudioClips;
    // Real seconds since start-up of the last interval sound, and its name.
    double lastPlayTimeStamp = 0;
    std::string lastIntervalClipName;

    void Awake() override;

    // Plays the entry once on the effects source at the entry's clip volume (the volume argument is not
    // used), over whatever plays. Nothing with the effects switch off, for an unknown name or an entry
    // without a clip.
    void PlaySound(const std::string& name, float volume = 1.0f);
    // As PlaySound, but nothing when this operation played the same name `interval` real seconds ago or
    // less.
    void PlayIntervalSound(const std::string& name, float volume = 1.0f, float interval = 0.1f);

    // Plays the entry on the music source, muted while the music switch is off. With fade-in the clip starts
    // over and its volume rises from 0 to the entry's clip volume over 3 s; without, the volume is set at
    // once and the clip restarts only when it is a different one.
    void PlayBackgroundMusic(const std::string& name, bool isFadeIn = true);
    // The screen's track: a different track takes over from the playing one over `fadeTime` real seconds
    // (the old one fading out on its own source, then stopping); the track already playing just keeps
    // playing. Muted while the music switch is off, so switching it on is heard at once.
    void CrossFadeBackgroundMusic(const std::string& name, float fadeTime = MusicCrossFadeTime);
    // Pauses the music.
    void StopBackgroundMusic();
    // With the music switch on, plays the music again (continuing a paused track); the battle music with a
    // fade-in when the music source has nothing to play.
    void ResumeBackgroundMusic();
    void PauseBackgroundMusic();
    // Volume to 0 over 3 s; the track keeps running.
    void BackgroundMusicFadeDown();
    void MuteBackgroundMusic(bool muted);
    // The global volume: 0 when muted, else 1.
    void MuteSound(bool muted);
    void PauseSoundEffect();
    // Stops the effects and stores the effects switch as off (read at the next start).
    void StopSoundEffect();
    // Brings the sources in line with the options after the player changed them: the music is muted or
    // heard (and a paused or unstarted track plays again once it is switched on), and the effects stop
    // when they are switched off.
    void ApplyOptions();

    // The entry of that name, or nothing.
    const SoundInfo* GetAudioClip(const std::string& name) const;
    void RecordCacheAudioClip(const std::string& name, std::shared_ptr<const engine::AudioClip> clip);

    // Reads a cue table data asset: {"soundInfos": [{"id", "audioClip" (a resource path), "clipVolume"}]}.
    // Bad entries are reported and skipped or given defaults; a missing or unreadable file gives an empty
    // table (and a log line).
    static std::vector<SoundInfo> LoadSoundInfos(const std::string& resourcePath);

private:
    engine::AudioSource* MakeSource(const char* name, bool loop);
    void EnsureSources();
};

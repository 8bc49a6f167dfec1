/*
 * Runs the audio controller on a back end that records started voices, and checks clips, volumes,
 * fades and switches from that record. A cue goes from SoundHelper to an entry in the cue table
 * and on to a voice on the effects source, while music has a source of its own. The back end,
 * options, content path and time scale are global, so the fixtures that change them put them back.
 * Further groups read faulty cue tables from a temporary folder and follow screens that bring
 * their own track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/TempDataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioController.h"
#include "game/audio/SceneMusic.h"
#include "game/audio/SoundConstants.h"
#include "game/audio/SoundHelper.h"
#include "game/player/GameOptions.h"
#include "support/LogCapture.h"

namespace {

using engine::SilentAudioBackend;

// A world with the silent back end, the shipped cue table and fresh options (every switch on).
class AudioControllerTest : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        // Options are cached, so they are read again once the data folder has changed, here and at
        // the end of TearDown; otherwise one test's switches would reach the next.
        GameOptions::Instance().Reload();
        auto backend = std::make_unique<SilentAudioBackend>();
        // Ownership moves to the engine in the next line. The raw pointer stays usable until
        // TearDown installs null.
        silent = backend.get();
        engine::AudioBackend::Install(std::move(backend));
        // Built last, so that audio sources created in it find the recording back end installed.
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        // The world goes first, while the back end its sources play through is still there.
        world.reset();
        engine::AudioListener::SetVolume(1);
        engine::AudioBackend::Install(nullptr);
        engine::Time::SetTimeScale(1);
        TempDataDir::TearDown();
        GameOptions::Instance().Reload();
    }
    void Run(double seconds) {
        // Rounding keeps whole frames: at 60 frames a second 0.05 s is 3 frames, where cutting off
        // a quotient just under 3 would give 2.
        int frames = static_cast<int>(std::lround(seconds / engine::World::kFixedStep));
        for (int i = 0; i < frames; ++i)
            world->Step(engine::World::kFixedStep);
    }
    // Fetched anew on each call and not kept, because one test destroys the controller and expects
    // a fresh one.
    AudioController* Controller() { return AudioController::Instance(); }
    // Clip names of the started voices, in order.
    std::vector<std::string> Played() const {
        // This is a history: a stopped voice remains in it until ClearPlays, unlike in Sounding.
        std::vector<std::string> out;
        for (const auto& p : silent->plays())
            out.push_back(p.clip);
        return out;
    }
    // The voice playing the music now.
    engine::VoiceId MusicVoice() const {
        // Searches from the newest start backwards, since earlier tracks are still in the record.
        // A voice's number is its index plus one, so the third record is voice 3; 0 means no music
        // has started.
        for (size_t i = silent->plays().size(); i-- > 0;)
            if (silent->plays()[i].source == "BackgroundMusic")
                return static_cast<engine::VoiceId>(i + 1);
        return 0;
    }
    float HeardMusic() { return silent->EffectiveVolume(MusicVoice()); }

    std::unique_ptr<engine::World> world;
    SilentAudioBackend* silent = nullptr;
};

// Pairs a call with the clip it must start; op only labels failure messages.
struct Cue {
    const char* op;
    std::function<void()> play;
    const char* id;
};

TEST_F(AudioControllerTest, EachCuePlaysItsEntryOnceOnTheEffectsSource) {
    const std::vector<Cue> cues = {
        {"Button", SoundHelper::Button, "btn_click"},
        {"LevelUp", SoundHelper::LevelUp, "levelUp"},
        {"WinCheer", SoundHelper::WinCheer, "winCheer"},
        {"Victory", SoundHelper::Victory, "victory"},
        {"Defeat", SoundHelper::Defeat, "defeat"},
        {"Injured", SoundHelper::Injured, "injure"},
        {"DialogOpen", SoundHelper::DialogOpen, "dialogOpen"},
        {"BattleStart(0)", [] { SoundHelper::BattleStart(0); }, "battleStart0"},
        {"BattleStart(1)", [] { SoundHelper::BattleStart(1); }, "battleStart1"},
        {"BattleStart(2)", [] { SoundHelper::BattleStart(2); }, "battleStart2"},
        {"BossComing", SoundHelper::BossComing, "bossEnter"},
        {"PlayerLevelUp", SoundHelper::PlayerLevelUp, "skillPoint"},
    };
    for (const Cue& cue : cues) {
        silent->ClearPlays();
        Run(0.5); // clear of the interval rule
        cue.play();
        // Comparing the whole list proves that the clip started once and that nothing else started
        // with it.
        ASSERT_EQ(Played(), std::vector<std::string>{cue.id}) << cue.op;
        const auto& record = silent->plays().front();
        EXPECT_EQ(record.source, "SoundEffect") << cue.op;
        EXPECT_TRUE(record.oneShot) << cue.op;
        // The expected volume comes from the table, so retuning a cue in the data does not break
        // the test.
        EXPECT_FLOAT_EQ(record.volume, Controller()->GetAudioClip(cue.id)->clipVolume) << cue.op;
    }
    // A countdown step the table does not have plays nothing.
    silent->ClearPlays();
    // The steps run from 0 to 2, so 3 forms a name without an entry; that must be harmless.
    SoundHelper::BattleStart(3);
    EXPECT_TRUE(silent->plays().empty());
}

TEST_F(AudioControllerTest, ShippedTableHasAPlayableSoundForEveryCueAndBothTracks) {
    std::vector<std::string> ids = {
        SoundConstants::HomeBGM,   SoundConstants::GameBGM,   SoundConstants::BtnClick,
        SoundConstants::LevelUp,   SoundConstants::WinCheer,  SoundConstants::Victory,
        SoundConstants::Defeat,    SoundConstants::Injure,    SoundConstants::DialogOpen,
        SoundConstants::BossEnter, SoundConstants::SkillPoint};
    for (int i = 0; i < SoundConstants::BattleStartSteps; ++i)
        ids.push_back(SoundConstants::BattleStartPrefix + std::to_string(i));
    // Capture starts before loading. The loader reports skipped, clamped and unloadable entries,
    // so an empty log means that the shipped table has none.
    LogCapture log;
    auto table = AudioController::LoadSoundInfos(AudioController::CueTablePath);
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
    for (const auto& id : ids) {
        auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.id == id; });
        // Stops the test before the end iterator could be dereferenced.
        ASSERT_NE(it, table.end()) << id;
        ASSERT_TRUE(it->audioClip) << id;
        EXPECT_GT(it->audioClip->length(), 0.0f) << id;
        EXPECT_GT(it->clipVolume, 0.0f) << id;
    }
    // The music loops are long enough to loop, the effects short.
    for (const auto& e : table) {
        bool music = e.id == SoundConstants::HomeBGM || e.id == SoundConstants::GameBGM;
        // One equality checks both directions: a track shorter than 8 s fails, and so does an
        // effect of 8 s or more.
        EXPECT_EQ(music, e.audioClip->length() >= 8.0f) << e.id;
    }
}

TEST_F(AudioControllerTest, InjuriesCloserThanTheIntervalPlayOnceOnRealTime) {
    engine::Time::SetTimeScale(0); // real time counts, not game time
    SoundHelper::Injured();
    Run(0.05);
    SoundHelper::Injured();
    EXPECT_EQ(Played().size(), 1u);
    // The two gaps bracket the interval: 0.05 s after the first sound is refused, 0.2 s is
    // accepted.
    Run(0.15); // 0.2 s after the first
    SoundHelper::Injured();
    EXPECT_EQ(Played().size(), 2u);

    // The rule holds per name: another interval sound right after is not held back.
    Controller()->PlayIntervalSound(SoundConstants::BtnClick);
    EXPECT_EQ(Played(), (std::vector<std::string>{"injure", "injure", "btn_click"}));
}

TEST_F(AudioControllerTest, EffectsSwitchOffSilencesEveryCueButNotTheMusic) {
    // No ApplyOptions follows here, so the cues below must look at the switch themselves when they
    // are asked to play.
    GameOptions::Instance().SetIsSoundEffectsOn(false);
    SoundHelper::Button();
    SoundHelper::Injured();
    SoundHelper::BattleStart(1);
    EXPECT_TRUE(silent->plays().empty());

    Controller()->PlayBackgroundMusic(SoundConstants::HomeBGM, false);
    EXPECT_EQ(Played(), std::vector<std::string>{"HomeBackground"});

    // Switching effects off while one sounds cuts it.
    GameOptions::Instance().SetIsSoundEffectsOn(true);
    SoundHelper::Victory();
    GameOptions::Instance().SetIsSoundEffectsOn(false);
    // New cues check the switch as they start; this call carries the change to a voice that is
    // already sounding.
    Controller()->ApplyOptions();
    // Sounding is used because the history would still list the victory clip.
    EXPECT_EQ(silent->Sounding(), std::vector<std::string>{"HomeBackground"});
}

TEST_F(AudioControllerTest, MusicSwitchOffMutesTheMusicAndSwitchingItOnLetsItBeHeard) {
    GameOptions::Instance().SetIsMusicOn(false);
    Controller()->PlayBackgroundMusic(SoundConstants::HomeBGM, false);
    EXPECT_FLOAT_EQ(HeardMusic(), 0.0f);
    Controller()->ResumeBackgroundMusic(); // refused while off
    Run(1.0);

    GameOptions::Instance().SetIsMusicOn(true);
    Controller()->ApplyOptions();
    // No frame runs between ApplyOptions and this check, so the music has to return at its full
    // clip volume and not through a fade.
    EXPECT_FLOAT_EQ(HeardMusic(), Controller()->GetAudioClip(SoundConstants::HomeBGM)->clipVolume);
    EXPECT_TRUE(Controller()->backgroundMusic->isPlaying());
}

TEST_F(AudioControllerTest, AtCreationTheScenesTrackStartsOnlyWithTheMusicSwitchOn) {
    // Any playable clip will do. The static loader is used so that no controller exists before the
    // test makes its own.
    auto clip = AudioController::LoadSoundInfos(AudioController::CueTablePath).front().audioClip;
    for (bool musicOn : {false, true}) {
        GameOptions::Instance().SetIsMusicOn(musicOn);
        auto* obj = world->CreateGameObject("SceneAudio");
        world->BeginAwakeBatch(); // as a scene template: fields set before creation callbacks
        auto* music = world->CreateGameObject("SceneMusic")->AddComponent<engine::AudioSource>();
        // With the source's own autoplay off, music that plays can only have been started by the
        // controller.
        music->SetPlayOnAwake(false);
        music->SetClip(clip);
        auto* controller = obj->AddComponent<AudioController>();
        // Set before the batch ends, so the controller's creation callback already finds its
        // source.
        controller->backgroundMusic = music;
        world->EndAwakeBatch();
        EXPECT_EQ(music->isPlaying(), musicOn) << musicOn;
        EXPECT_FALSE(controller->soundInfos.empty());
        // Removed at once, since no frame runs between the passes and the next pass must not meet
        // this controller.
        world->DestroyImmediate(obj);
        world->DestroyImmediate(music->gameObject());
    }
}

TEST_F(AudioControllerTest, StoppedMusicResumesWhereItWasAndWithoutATrackTheBattleMusicFadesIn) {
    Controller()->PlayBackgroundMusic(SoundConstants::HomeBGM, false);
    Run(2.0);
    Controller()->StopBackgroundMusic(); // as while a video ad shows
    Run(5.0);
    EXPECT_FALSE(Controller()->backgroundMusic->isPlaying());
    Controller()->ResumeBackgroundMusic();
    EXPECT_TRUE(Controller()->backgroundMusic->isPlaying());
    // The five stopped seconds do not count, so the position is still 2.0. The tolerance is a
    // little over one frame of about 0.017 s.
    EXPECT_NEAR(Controller()->backgroundMusic->time(), 2.0, 0.02);

    // The next Controller call makes a new controller that has no track to resume. The record is
    // cleared so that only what this one starts is seen.
    world->DestroyImmediate(Controller()->gameObject());
    silent->ClearPlays();
    Controller()->ResumeBackgroundMusic();
    EXPECT_EQ(Played(), std::vector<std::string>{"GameBackground"});
    // Zero volume together with a running fade shows the beginning of a fade-in, not muted music.
    EXPECT_FLOAT_EQ(Controller()->backgroundMusic->volume(), 0.0f);
    EXPECT_TRUE(Controller()->backgroundMusic->isFading());
}

TEST_F(AudioControllerTest, MusicWithoutFadeKeepsTheSameTrackRunningAndSwitchesToAnother) {
    Controller()->PlayBackgroundMusic(SoundConstants::HomeBGM, false);
    Run(1.0);
    Controller()->PlayBackgroundMusic(SoundConstants::HomeBGM, false);
    // A second request for the running track starts no new voice, and the position below shows
    // that it was not rewound.
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_NEAR(Controller()->backgroundMusic->time(), 1.0, 0.02);

    Controller()->PlayBackgroundMusic(SoundConstants::GameBGM, false);
    EXPECT_EQ(Played(), (std::vector<std::string>{"HomeBackground", "GameBackground"}));
    // Without a fade the old track stops in the same call; no frame has run in between.
    EXPECT_EQ(silent->Sounding(), std::vector<std::string>{"GameBackground"});
    EXPECT_FLOAT_EQ(Controller()->backgroundMusic->volume(),
                    Controller()->GetAudioClip(SoundConstants::GameBGM)->clipVolume);
    EXPECT_TRUE(Controller()->backgroundMusic->loop());

    // An unknown name must leave the current track alone: the record still holds the two earlier
    // starts.
    Controller()->PlayBackgroundMusic("no such track", false);
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(AudioControllerTest, MusicFadesRunOnRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    float target = Controller()->GetAudioClip(SoundConstants::GameBGM)->clipVolume;
    Controller()->PlayBackgroundMusic(SoundConstants::GameBGM, true);
    EXPECT_FLOAT_EQ(Controller()->backgroundMusic->volume(), 0.0f);
    // Half the target after 1.5 s means an even fade of 3 s. The next 1.6 s bring the total to 3.1
    // s, just past its end, so the exact target can be expected.
    Run(1.5);
    EXPECT_NEAR(Controller()->backgroundMusic->volume(), target / 2, 0.02);
    Run(1.6);
    EXPECT_FLOAT_EQ(Controller()->backgroundMusic->volume(), target);

    Controller()->BackgroundMusicFadeDown();
    // Again 3.1 s, just beyond the 3 s fade.
    Run(3.1);
    EXPECT_FLOAT_EQ(Controller()->backgroundMusic->volume(), 0.0f);
    EXPECT_TRUE(Controller()->backgroundMusic->isPlaying()); // faded, not stopped
}

TEST_F(AudioControllerTest, EffectVolumeIsClipVolumeTimesSourceVolume) {
    // Halving the source keeps the two factors apart; at full source volume a missing factor would
    // go unnoticed.
    Controller()->soundEffect->SetVolume(0.5f);
    SoundHelper::Button();
    ASSERT_EQ(silent->plays().size(), 1u);
    EXPECT_FLOAT_EQ(silent->plays()[0].volume, 0.5f * Controller()->GetAudioClip("btn_click")->clipVolume);
}

TEST_F(AudioControllerTest, OverlappingEffectsMixAndStopSoundEffectStoresTheSwitchForTheNextStart) {
    SoundHelper::Victory();
    SoundHelper::WinCheer();
    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"victory", "winCheer"}));

    Controller()->StopSoundEffect();
    EXPECT_TRUE(silent->Sounding().empty());
    // The default passed here is 1, so reading 0 proves that the switch was really stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameOptions::SfxOptionKey, 1), 0);
    EXPECT_TRUE(GameOptions::Instance().IsSoundEffectsOn()); // read once: off from the next start
    GameOptions::Instance().Reload();
    EXPECT_FALSE(GameOptions::Instance().IsSoundEffectsOn());
}

TEST_F(AudioControllerTest, MuteSoundSetsTheGlobalVolume) {
    Controller()->MuteSound(true);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    SoundHelper::Button();
    // Voice 1 is the click, the first start of this test. It still starts, and only the global
    // volume silences it.
    EXPECT_FLOAT_EQ(silent->EffectiveVolume(1), 0.0f);
    Controller()->MuteSound(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

// Cue tables with faults, read from a content folder of their own.
class CueTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept both to restore the path and to copy a real sound out of the shipped content.
        saved = engine::Application::contentPath();
        std::string tmpl = (std::filesystem::temp_directory_path() / "cd-cues-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs a writable string, and dir is
        // taken from it only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        std::filesystem::create_directories(dir + "/Asset");
        std::filesystem::create_directories(dir + "/Sounds");
        // The only sound in this folder; an entry that names another one cannot load it.
        std::filesystem::copy_file(saved + "/Sounds/btn_click.wav", dir + "/Sounds/btn_click.wav");
        engine::Application::SetContentPath(dir);
    }
    void TearDown() override {
        engine::Application::SetContentPath(saved);
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it. Each call replaces the earlier content.
    void Write(const std::string& text) { std::ofstream(dir + "/Asset/Cues.json") << text; }
    std::string saved, dir;
};

TEST_F(CueTableTest, UnreadableTablesGiveNoEntriesAndSayWhy) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{ not json", "is not an object"},
        {"[]", "is not an object"},
        {"{\"soundInfos\": 3}", "is not an object"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        // A new capture for each case, so that a message from the case before cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_TRUE(AudioController::LoadSoundInfos("Asset/Cues").empty()) << c.text;
        EXPECT_TRUE(log.Contains(c.says)) << c.text << ": " << log.Text();
    }
    LogCapture log;
    EXPECT_TRUE(AudioController::LoadSoundInfos("Asset/Missing").empty());
    EXPECT_TRUE(log.Contains("not found"));
}

TEST_F(CueTableTest, BadEntriesAreSkippedOrGivenDefaults) {
    // The first entry has no id and is dropped, so six entries give five and the indices shift:
    // table[1] is "gone", table[2] is "loud" and table[3] is "words".
    Write(R"({"soundInfos": [
        {"audioClip": "Sounds/btn_click"},
        {"id": "click", "audioClip": "Sounds/btn_click", "clipVolume": 0.5},
        {"id": "gone", "audioClip": "Sounds/nothing_here"},
        {"id": "loud", "audioClip": "Sounds/btn_click", "clipVolume": 1.5},
        {"id": "words", "audioClip": "Sounds/btn_click", "clipVolume": "high"},
        {"id": "click", "audioClip": "Sounds/btn_click", "clipVolume": 0.1}
    ]})");
    LogCapture log;
    auto table = AudioController::LoadSoundInfos("Asset/Cues");
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].id, "click");
    EXPECT_FLOAT_EQ(table[0].clipVolume, 0.5f);
    // An entry whose sound cannot be loaded is kept without a clip, not removed, so its name can
    // still be found.
    EXPECT_FALSE(table[1].audioClip);
    // 1.5 is clamped to 1, while the text value below falls back to the default, which is also 1.
    EXPECT_FLOAT_EQ(table[2].clipVolume, 1.0f);
    EXPECT_FLOAT_EQ(table[3].clipVolume, 1.0f);
    EXPECT_TRUE(log.Contains("needs a text \"id\""));
    EXPECT_TRUE(log.Contains("Sounds/nothing_here cannot be loaded"));
    EXPECT_TRUE(log.Contains("clamped"));
    EXPECT_TRUE(log.Contains("must be a number"));

    // The first entry of a name wins; an entry without a sound plays nothing.
    auto backend = std::make_unique<SilentAudioBackend>();
    auto* silent = backend.get();
    engine::AudioBackend::Install(std::move(backend));
    {
        // The inner block ends the world before the back end is taken away below.
        engine::World world;
        auto* controller = engine::GameObject::Create("Audio")->AddComponent<AudioController>();
        // Replaces the controller's own entries, so that both lookups run against the faulty
        // table.
        controller->soundInfos = table;
        GameOptions::Instance().Reload();
        controller->PlaySound("click");
        controller->PlaySound("gone");
        ASSERT_EQ(silent->plays().size(), 1u);
        // 0.5 belongs to the first "click" entry; 0.1 would mean that the later duplicate had won.
        // The count of one shows that "gone" started nothing.
        EXPECT_FLOAT_EQ(silent->plays()[0].volume, 0.5f);
    }
    engine::AudioBackend::Install(nullptr);
}

} // namespace

// Screens carry their track on their root object; the controller cross-fades between them.
class SceneMusicTest : public AudioControllerTest {
protected:
    // Builds a screen that is inactive while the component is added, so that musicName is set
    // before activation; switching it on is what brings in the track.
    engine::GameObject* Screen(const char* name, const char* track) {
        auto* root = world->CreateGameObject(name);
        root->SetActive(false);
        root->AddComponent<SceneMusic>()->musicName = track;
        root->SetActive(true);
        return root;
    }
    // The clips heard now, with the volume that reaches the ear.
    float Heard(const std::string& clip) {
        // Adds up every voice of the clip, because a track that returns is started again as a new
        // voice. A stopped one adds nothing to the sum.
        float total = 0;
        for (size_t i = 0; i < silent->plays().size(); ++i)
            if (silent->plays()[i].clip == clip)
                total += silent->EffectiveVolume(static_cast<engine::VoiceId>(i + 1));
        return total;
    }
    float Volume(const char* track) { return Controller()->GetAudioClip(track)->clipVolume; }
};

TEST_F(SceneMusicTest, EachScreenPlaysItsTrackAndTheNextCrossFadesFromIt) {
    engine::GameObject* camp = Screen("Camp", SoundConstants::HomeBGM);
    // The extra 0.1 s carries the check safely past the end of the fade.
    Run(AudioController::MusicCrossFadeTime + 0.1);
    EXPECT_NEAR(Heard("HomeBackground"), Volume(SoundConstants::HomeBGM), 1e-4);
    EXPECT_FLOAT_EQ(Heard("GameBackground"), 0);

    // A battle over the camp: the camp's track gives way, both are heard midway.
    camp->SetActive(false);
    engine::GameObject* battle = Screen("EnemyAttack", SoundConstants::GameBGM);
    Run(AudioController::MusicCrossFadeTime / 2);
    EXPECT_GT(Heard("HomeBackground"), 0.05f);
    EXPECT_GT(Heard("GameBackground"), 0.05f);
    // One and a half fade times have then passed since the battle screen appeared, so the fade
    // must be over.
    Run(AudioController::MusicCrossFadeTime);
    EXPECT_FLOAT_EQ(Heard("HomeBackground"), 0);
    EXPECT_NEAR(Heard("GameBackground"), Volume(SoundConstants::GameBGM), 1e-4);
    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"GameBackground"})) << "the old track stops";

    // Back home: the camp is built anew and its track returns.
    world->DestroyImmediate(battle);
    world->DestroyImmediate(camp);
    Screen("Camp", SoundConstants::HomeBGM);
    Run(AudioController::MusicCrossFadeTime + 0.1);
    EXPECT_NEAR(Heard("HomeBackground"), Volume(SoundConstants::HomeBGM), 1e-4);
    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"HomeBackground"}));
}

TEST_F(SceneMusicTest, TheMusicSwitchSilencesBothTracksAtOnceAndAScreenChangeKeepsThemSilent) {
    Screen("Camp", SoundConstants::HomeBGM);
    Run(AudioController::MusicCrossFadeTime + 0.1);
    Screen("EnemyAttack", SoundConstants::GameBGM);
    // Stops halfway through the cross-fade, when both tracks are audible and both have to be
    // silenced.
    Run(AudioController::MusicCrossFadeTime / 2);

    GameOptions::Instance().SetIsMusicOn(false);
    Controller()->ApplyOptions();
    EXPECT_FLOAT_EQ(Heard("HomeBackground") + Heard("GameBackground"), 0) << "mid-fade, at once";
    // A screen that arrives while music is off must not be heard, but its track still has to
    // become the current one for the last check.
    Screen("Camp", SoundConstants::HomeBGM);
    Run(AudioController::MusicCrossFadeTime + 0.1);
    // Volumes are not negative, so a sum of zero means that both tracks are silent.
    EXPECT_FLOAT_EQ(Heard("HomeBackground") + Heard("GameBackground"), 0);

    // Switched on again, the current screen's track is heard at once.
    GameOptions::Instance().SetIsMusicOn(true);
    Controller()->ApplyOptions();
    // The camp's track is expected, as the last one requested while the switch was off. No frame
    // runs before the check, so a slow fade-in would fail it.
    EXPECT_NEAR(Heard("HomeBackground"), Volume(SoundConstants::HomeBGM), 1e-4);
}

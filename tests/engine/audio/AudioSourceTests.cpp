/*
 * Plays clips through an AudioSource and compares what the source reports with what a
 * SilentAudioBackend recorded: the plays it was asked for, the voices now sounding and their
 * volumes. Clip positions move only as the world is stepped, so tests set a source up, run some
 * fixed frames and then look. The installed back end, the listener's volume and pause, and the
 * time scale are shared by the whole process, so they have to be put back before the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The clip holds seconds * frequency zero samples, so 4 seconds at the default 1000 is 4000
// samples. Tests care about its name and length, not its content.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int frequency = 1000) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * frequency), 0), 1,
                                  frequency);
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<SilentAudioBackend>();
        // Read before the move below empties backend; the tests inspect the installed object
        // through this pointer.
        silent = backend.get();
        AudioBackend::Install(std::move(backend));
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    // The listener's settings are static and would leak into the next test. This body runs before
    // the members are destroyed, so the world and its sources are still alive while the back end
    // is swapped.
    ~AudioSourceTest() override {
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
        AudioBackend::Install(nullptr);
    }
    // Runs whole fixed frames covering this many unscaled seconds.
    void Run(double seconds) {
        // Rounded, not truncated: a quotient that lands just under a whole number would otherwise
        // lose a frame. At 1/60 s a step, 1.5 seconds is 90 frames.
        int frames = static_cast<int>(std::lround(seconds / World::kFixedStep));
        for (int i = 0; i < frames; ++i)
            world.Step(World::kFixedStep);
    }

    // Constructed before the constructor body runs, so the speaker created there has a current
    // world to go into.
    World world;
    SilentAudioBackend* silent = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaybackAdvancesOnUnscaledTimeEvenWhenTheGameIsPaused) {
    Time::SetTimeScale(0);
    source->SetClip(Tone("loop", 1.0f));
    source->SetLoop(true);
    source->Play();
    Run(1.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5, 1e-3); // wrapped once

    // From 0.5 the next 0.6 seconds would reach 1.1, past the end of the 1 second clip. Without
    // looping the voice ends there and the position reads 0.
    source->SetLoop(false);
    Run(0.6);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(silent->Sounding().empty());
    // The fixture does not restore the time scale, so the test does. EXPECT checks carry on after
    // a failure, so this line is still reached.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceStopForgetsItAndPlayRestarts) {
    source->SetClip(Tone("song", 4.0f));
    source->Play();
    Run(1.0);
    source->Pause();
    // A second spent paused must not count: the position stays at 1.0 and goes on from there.
    Run(1.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 1.0, 1e-3);
    source->UnPause();
    Run(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.5, 1e-3);

    // Play on a paused source continues it.
    source->Pause();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.5, 1e-3);

    // On a source that is already playing, Play starts again from 0 instead of continuing.
    source->Play();
    EXPECT_NEAR(source->time(), 0.0, 1e-6);
    EXPECT_EQ(silent->VoiceCount(), 1u); // the restart replaced the voice

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause(); // nothing to continue
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchScalesHowFastTheClipAdvances) {
    source->SetClip(Tone("song", 4.0f));
    source->SetPitch(2.0f);
    source->Play();
    Run(1.0);
    // One second of unscaled time at pitch 2 covers two seconds of the clip.
    EXPECT_NEAR(source->time(), 2.0, 1e-3);
}

TEST_F(AudioSourceTest, OneShotsMixOverTheMainVoiceAtSourceVolumeTimesScale) {
    source->SetClip(Tone("music", 10.0f));
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(Tone("hit", 0.2f), 0.8f);
    source->PlayOneShot(Tone("hit", 0.2f), 1.0f);

    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"music", "hit", "hit"}));
    ASSERT_EQ(silent->plays().size(), 3u);
    // Entry 0 is the main clip, so the one-shots are 1 and 2: 0.5 * 0.8 = 0.4 and 0.5 * 1.0 = 0.5.
    EXPECT_FLOAT_EQ(silent->plays()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(silent->plays()[2].volume, 0.5f);
    EXPECT_TRUE(silent->plays()[1].oneShot);
    EXPECT_EQ(silent->plays()[1].source, "speaker");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 2u);

    // Long enough to outlast both 0.2 second one-shots, while the 10 second main clip goes on.
    Run(0.3);
    EXPECT_EQ(source->oneShotCount(), 0u);
    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"music"}));
}

TEST_F(AudioSourceTest, VolumeAndMuteReachVoicesAlreadyPlaying) {
    source->SetClip(Tone("music", 10.0f));
    source->Play();
    source->PlayOneShot(Tone("chime", 5.0f), 0.5f);
    VoiceId main = 1, shot = 2; // the fresh back end numbers voices from 1

    source->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(silent->Volume(main), 0.6f);
    // A one-shot keeps its own scale after it starts, so a new source volume gives 0.6 * 0.5 =
    // 0.3.
    EXPECT_FLOAT_EQ(silent->Volume(shot), 0.3f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(silent->Volume(main), 0.0f);
    EXPECT_FLOAT_EQ(silent->Volume(shot), 0.0f);
    // Muting leaves the stored volume alone, so 0.6 returns without another SetVolume.
    source->SetMute(false);
    EXPECT_FLOAT_EQ(silent->Volume(main), 0.6f);
    // Volumes above 1 are clamped to 1.
    source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseSpareSourcesThatIgnoreThem) {
    auto* own = GameObject::Create("own")->AddComponent<AudioSource>();
    own->SetIgnoreListenerVolume(true);
    own->SetIgnoreListenerPause(true);
    source->SetClip(Tone("a", 10.0f));
    own->SetClip(Tone("b", 10.0f));
    source->Play();
    own->Play();

    AudioListener::SetVolume(0.25f);
    // Voice 1 belongs to source and voice 2 to own, by the order of the Play calls above.
    EXPECT_FLOAT_EQ(silent->EffectiveVolume(1), 0.25f);
    EXPECT_FLOAT_EQ(silent->EffectiveVolume(2), 1.0f);

    AudioListener::SetPause(true);
    Run(1.0);
    // A voice held by the listener's pause is not counted as sounding.
    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"b"}));
    EXPECT_NEAR(source->time(), 0.0, 1e-6);
    EXPECT_NEAR(own->time(), 1.0, 1e-3);
    AudioListener::SetPause(false);
    Run(0.5);
    // Only the half second after the pause counts; the paused second is not caught up.
    EXPECT_NEAR(source->time(), 0.5, 1e-3);

    // A back end installed later hears the listener as it is.
    AudioBackend::Install(nullptr);
    // Installing null leaves a silent back end in place. The reference cast throws if the current
    // one is of another type.
    EXPECT_FLOAT_EQ(dynamic_cast<SilentAudioBackend&>(AudioBackend::Current()).listenerVolume(), 0.25f);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneButTheSameClipKeepsPlaying) {
    auto song = Tone("song", 10.0f);
    source->SetClip(song);
    source->Play();
    Run(1.0);
    // Setting the clip already in use must not interrupt it.
    source->SetClip(song);
    EXPECT_TRUE(source->isPlaying());
    // A different clip stops playback and does not start by itself.
    source->SetClip(Tone("other", 10.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(silent->Sounding().empty());
}

TEST_F(AudioSourceTest, PlaysOnEnableAndFallsSilentWhenDisabledOrDestroyed) {
    auto* obj = GameObject::Create("ambience");
    obj->SetActive(false);
    // Added while the object is inactive, so the clip can be set before the source is first
    // enabled.
    auto* s = obj->AddComponent<AudioSource>();
    s->SetClip(Tone("wind", 10.0f));
    s->PlayOneShot(Tone("gust", 5.0f));
    // Activation alone starts the main clip; Play is not called.
    obj->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    obj->SetActive(false);
    EXPECT_TRUE(silent->Sounding().empty());

    // Enabling starts the clip again, so the destruction below has both a main voice and a
    // one-shot to silence.
    obj->SetActive(true);
    s->PlayOneShot(Tone("gust", 5.0f));
    world.DestroyImmediate(obj);
    EXPECT_EQ(silent->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipPlaysNothing) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    // Nothing even reached the back end, which is stricter than nothing sounding now.
    EXPECT_TRUE(silent->plays().empty());
}

TEST_F(AudioSourceTest, FadeReachesItsEndOnUnscaledTimeWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    source->SetVolume(0);
    int completed = 0;
    source->FadeVolume(0.8f, 1.0f, {}, [&] { ++completed; });
    EXPECT_TRUE(source->isFading());
    Run(0.5);
    // With an empty ease the fade is linear: halfway from 0 to 0.8 is 0.4. One frame moves it by
    // about 0.013, within the tolerance.
    EXPECT_NEAR(source->volume(), 0.4f, 0.02f);
    // Brings the total to 1.1 seconds, past the end, where the volume must be exactly the target
    // and the callback has run once.
    Run(0.6);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    EXPECT_FALSE(source->isFading());
    EXPECT_EQ(completed, 1);
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, FadeFollowsTheEaseAndANewFadeReplacesTheOld) {
    source->SetVolume(1);
    int firstDone = 0;
    source->FadeVolume(
        0, 1.0f, [](float t) { return t * t; }, [&] { ++firstDone; });
    Run(0.5);
    EXPECT_NEAR(source->volume(), 0.75f, 0.03f); // 1 - 0.5^2

    // Starts from wherever the first fade had got to, about 0.75, not from that fade's end.
    source->FadeVolume(1, 0.5f);
    Run(1.0);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(firstDone, 0); // the replaced fade never completes

    // A fade of zero length applies its target inside the call, with no step needed.
    source->FadeVolume(0.3f, 0);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_FALSE(source->isFading());

    source->FadeVolume(0.0f, 1.0f);
    // Killed before a single frame, the fade leaves the volume at 0.3 instead of taking it to its
    // target.
    source->KillFade();
    Run(1.0);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

} // namespace

/*
 * Drives AudioFade and SoundExtensions in a stepped world and checks volumes, play state and the
 * list of sounding clips after set amounts of simulated time. The fixture installs a silent
 * backend that can be asked what sounds, and a fade moves on only when a test calls Run. Time
 * scale, listener volume and the installed backend are global state, so the fixture's destructor
 * puts them back for the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/AudioFade.h"
#include "game/audio/SoundExtensions.h"

namespace {

// Makes seconds * 100 zero samples at 100 samples per second, so the default clip is 200 samples
// long.
std::shared_ptr<engine::AudioClip> Track(const std::string& name, float seconds = 2.0f) {
    return engine::AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(seconds * 100), 0),
                                          1, 100);
}

class AudioFadeTest : public ::testing::Test {
protected:
    AudioFadeTest() {
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer has to be taken before the move; the installed backend is owned
        // elsewhere, and silent only observes it.
        silent = backend.get();
        engine::AudioBackend::Install(std::move(backend));
        fade = engine::GameObject::Create("Fader")->AddComponent<AudioFade>();
        // A target other than 1 lets the checks tell soundVolume from full volume.
        fade->soundVolume = 0.8f;
        engine::Time::SetTimeScale(0); // every fade runs on real time
    }
    ~AudioFadeTest() override {
        engine::Time::SetTimeScale(1);
        engine::AudioListener::SetVolume(1);
        engine::AudioBackend::Install(nullptr);
    }
    // Rounds to the nearest whole frame, so a quotient just below an integer does not lose a step.
    void Run(double seconds) {
        int frames = static_cast<int>(std::lround(seconds / engine::World::kFixedStep));
        for (int i = 0; i < frames; ++i)
            world.Step(engine::World::kFixedStep);
    }

    // As a member, the world exists before the constructor body creates the fader and is destroyed
    // only after the destructor body has removed the backend.
    engine::World world;
    engine::SilentAudioBackend* silent = nullptr;
    AudioFade* fade = nullptr;
};

TEST_F(AudioFadeTest, CrossFadeSwapsSourcesAndEndsWhenBothHalvesAreDone) {
    fade->PlayWithoutFade(Track("first"));
    engine::AudioSource* first = fade->mainAudio.get();
    EXPECT_FLOAT_EQ(first->volume(), 0.8f);

    fade->CrossFade(Track("second"), 0.5f, 1.0f);
    engine::AudioSource* second = fade->mainAudio.get();
    ASSERT_NE(first, second);
    EXPECT_EQ(fade->auxiliaryAudio.get(), first);
    EXPECT_TRUE(fade->isFading);
    EXPECT_FLOAT_EQ(second->volume(), 0.0f);
    EXPECT_EQ(silent->Sounding(), (std::vector<std::string>{"first", "second"}));

    // The new source is done after its 0.5 s, while the old one is halfway through its 1 s: 0.8 *
    // 0.5 = 0.4.
    Run(0.5);
    EXPECT_FLOAT_EQ(second->volume(), 0.8f);
    EXPECT_NEAR(first->volume(), 0.4f, 0.02f);
    EXPECT_TRUE(fade->isFading);
    Run(0.5);
    EXPECT_FLOAT_EQ(first->volume(), 0.0f);
    EXPECT_FALSE(fade->isFading);

    // The source that took over plays the track as the first one did: looping, past the global volume.
    EXPECT_TRUE(second->loop());
    EXPECT_TRUE(second->ignoreListenerVolume());
    EXPECT_TRUE(second->ignoreListenerPause());
    // The clip lasts 2 s, so only a looping source still plays after 3 s more.
    Run(3.0);
    EXPECT_TRUE(second->isPlaying());

    fade->StopAuxiliaryAudio();
    EXPECT_EQ(silent->Sounding(), std::vector<std::string>{"second"});
}

TEST_F(AudioFadeTest, ANewCrossFadeCutsTheRunningOne) {
    fade->PlayWithoutFade(Track("a"));
    fade->CrossFade(Track("b"), 1.0f, 1.0f);
    Run(0.5);
    fade->CrossFade(Track("c"), 0.25f, 0.25f);
    // The first cross-fade would still have 0.2 s to go here, so a cleared isFading shows that it
    // was cut and not merely finished.
    Run(0.3);
    EXPECT_FALSE(fade->isFading);
    EXPECT_FLOAT_EQ(fade->mainAudio->volume(), 0.8f);
    EXPECT_EQ(fade->mainAudio->clip()->name(), "c");
    EXPECT_FLOAT_EQ(fade->auxiliaryAudio->volume(), 0.0f);
}

TEST_F(AudioFadeTest, FadeByClipStartsSilentAndRisesEvenOnAFreshSource) {
    fade->FadeByClip(Track("intro"), 0.5f);
    EXPECT_TRUE(fade->mainAudio->isPlaying());
    EXPECT_FLOAT_EQ(fade->mainAudio->volume(), 0.0f);
    EXPECT_TRUE(fade->isFading);
    Run(0.5);
    EXPECT_FLOAT_EQ(fade->mainAudio->volume(), 0.8f);
    EXPECT_FALSE(fade->isFading);
}

TEST_F(AudioFadeTest, FadeOnlyNeedsAClipAndStopRestoresTheVolume) {
    fade->FadeOnly(0.5f);
    EXPECT_FALSE(fade->isFading);

    fade->PlayWithoutFade(Track("t"));
    fade->mainAudio->SetVolume(0.1f);
    fade->FadeOnly(0.5f);
    Run(0.25);
    // Halfway from 0.1 to 0.8 is 0.1 + 0.7 * 0.5 = 0.45.
    EXPECT_NEAR(fade->mainAudio->volume(), 0.45f, 0.02f);
    fade->Stop();
    EXPECT_FALSE(fade->isFading);
    EXPECT_FALSE(fade->mainAudio->isPlaying());
    // The time left of the stopped fade passes, to show that it no longer moves the volume.
    Run(0.5);
    EXPECT_FLOAT_EQ(fade->mainAudio->volume(), 0.8f);
}

TEST_F(AudioFadeTest, PauseResumeAndMuteActOnThePlayingSource) {
    fade->PlayWithoutFade(Track("t"));
    engine::AudioListener::SetVolume(0.1f);
    EXPECT_FLOAT_EQ(silent->EffectiveVolume(1), 0.8f); // the global volume does not reach it
    fade->Pause();
    EXPECT_FALSE(fade->mainAudio->isPlaying());
    fade->Resume();
    EXPECT_TRUE(fade->mainAudio->isPlaying());
    fade->SetIsMute(true);
    EXPECT_TRUE(fade->IsMute());
    EXPECT_FLOAT_EQ(silent->Volume(1), 0.0f);
}

TEST_F(AudioFadeTest, SoundExtensionsFadeInFromSilenceAndFadeOutWithoutStopping) {
    auto* source = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
    source->SetVolume(1);
    SoundExtensions::PlayWithFadeIn(source, Track("song"), 0.6f, 1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    Run(1.0);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    // The fade out ends at the given 0.2, not at silence, and the source plays on.
    SoundExtensions::StopWithFadeOut(source, 0.2f, 0.5f);
    Run(0.5);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    EXPECT_TRUE(source->isPlaying());
}

} // namespace

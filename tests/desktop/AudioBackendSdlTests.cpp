/*
 * Exercises the SDL audio back end inside the test process and asks SDL_mixer itself what the
 * channel behind a voice is doing. The fixture opens a fresh back end for each test on the dummy
 * driver; the source test hands it to the engine's global slot and clears that slot again at its
 * end. The fallback tests do without the fixture: they choose a driver through the environment,
 * which must be set before the back end opens, and check the log and the raw standard error.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "desktop/AudioBackendSdl.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace {

// Builds a square wave that flips every 25 samples, so one period is 50 samples, or 441 Hz at
// 22050 samples a second. Tone(5) holds 110250 samples, long enough to be still sounding when a
// test looks at its channel.
std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i / 25) % 2 ? 3000 : -3000);
    return engine::AudioClip::FromSamples("tone", std::move(samples), 1, 22050);
}

// Sets an environment variable for the scope.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    // A variable that was not set before is removed rather than set to an empty value, since
    // programs can tell the two apart.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The device back end on SDL's dummy driver: a real mixer with no sound card.
class AudioBackendSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = desktop::AudioBackendSdl::Open();
        // A skip in SetUp also skips the test body, so the tests use the back end without a null
        // check.
        if (!backend)
            GTEST_SKIP() << "the dummy audio driver cannot open here";
    }
    void TearDown() override { backend.reset(); }

    // Declared first, so the driver is chosen before SetUp opens the device and stays chosen until
    // the back end and the world are gone.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    engine::World world;
    std::unique_ptr<desktop::AudioBackendSdl> backend;
};

TEST_F(AudioBackendSdlTest, VoicesPlayOnChannelsAtTheirVolumeTimesTheListeners) {
    engine::VoiceSettings half;
    half.volume = 0.5f;
    engine::VoiceId a = backend->Play(Tone(5), half);
    engine::VoiceSettings own = half;
    own.ignoreListenerVolume = true;
    engine::VoiceId b = backend->Play(Tone(5), own);

    // These stop the test on a negative channel, because SDL_mixer takes -1 to mean all channels
    // and would answer a different question.
    ASSERT_GE(backend->ChannelOf(a), 0);
    ASSERT_GE(backend->ChannelOf(b), 0);
    EXPECT_NE(backend->ChannelOf(a), backend->ChannelOf(b));
    EXPECT_TRUE(Mix_Playing(backend->ChannelOf(a)));
    EXPECT_EQ(backend->ChannelVolume(a), 64);

    backend->SetListenerVolume(0.5f);
    EXPECT_EQ(backend->ChannelVolume(a), 32);
    EXPECT_EQ(backend->ChannelVolume(b), 64);
    backend->SetVolume(a, 1.0f);
    EXPECT_EQ(backend->ChannelVolume(a), 64);
}

TEST_F(AudioBackendSdlTest, PauseStopAndTheListenersPauseReachTheChannel) {
    engine::VoiceId v = backend->Play(Tone(5), {});
    // The channel number is kept because the back end forgets it on Stop, while the mixer must
    // still be asked about that same channel afterwards.
    int channel = backend->ChannelOf(v);
    ASSERT_GE(channel, 0);
    backend->SetPaused(v, true);
    EXPECT_TRUE(Mix_Paused(channel));
    EXPECT_EQ(backend->State(v), engine::VoiceState::Paused);
    backend->SetPaused(v, false);
    EXPECT_FALSE(Mix_Paused(channel));

    // The voice's own pause is cleared by now, so the channel can pause here through the listener
    // alone.
    backend->SetListenerPaused(true);
    EXPECT_TRUE(Mix_Paused(channel));
    backend->SetListenerPaused(false);
    EXPECT_FALSE(Mix_Paused(channel));

    backend->Stop(v);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(backend->State(v), engine::VoiceState::Stopped);
    EXPECT_EQ(backend->ChannelOf(v), -1);
}

TEST_F(AudioBackendSdlTest, SourcesPlayShippedFilesAndLoopsSurviveASeek) {
    // Ownership moves to the engine, which leaves the fixture's pointer null, so the device is
    // reached through Current() from here on.
    engine::AudioBackend::Install(std::move(backend));
    auto& device = dynamic_cast<desktop::AudioBackendSdl&>(engine::AudioBackend::Current());
    auto* source = engine::GameObject::Create("music")->AddComponent<engine::AudioSource>();
    auto clip = engine::AudioClip::Load("Sounds/HomeBackground");
    ASSERT_TRUE(clip);
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(engine::AudioClip::Load("Sounds/btn_click"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 1u);

    source->SetTime(4.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 4.0, 1e-3);
    // Voice 1 is the music, the first voice started on this back end. It must keep its id when the
    // seek and the loop change restart its channel.
    EXPECT_TRUE(Mix_Playing(device.ChannelOf(1)));

    source->SetLoop(false); // restarts the channel without its repeat
    EXPECT_TRUE(Mix_Playing(device.ChannelOf(1)));
    source->Stop();
    EXPECT_EQ(device.ChannelOf(1), -1);
    engine::AudioBackend::Install(nullptr);
}

TEST(AudioBackendSdlFallback, WithoutADeviceTheSilentBackEndStaysWithOneLogLine) {
    ScopedEnv driver{"SDL_AUDIODRIVER", "no-such-driver"};
    // Clears whatever an earlier test installed, and does so before the capture starts, so that
    // the single expected line comes from the failed opening.
    engine::AudioBackend::Install(nullptr);
    LogCapture log;
    EXPECT_FALSE(desktop::AudioBackendSdl::InstallDefault());
    EXPECT_STREQ(engine::AudioBackend::Current().Name(), "silent");
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains("plays silently"));
}

} // namespace

namespace {

// What the process writes to its standard error (file descriptor 2, where C libraries print) while fn runs.
template <typename Fn> std::string Stderr(Fn fn) {
    // Text buffered before the swap must go to the real standard error, not into the capture.
    std::fflush(stderr);
    // mkstemp writes the final name over the X characters, so this has to be a writable array.
    char path[] = "/tmp/cd-stderr-XXXXXX";
    const int file = ::mkstemp(path);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    fn();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // The duplicated descriptors share one file position, which stands at the end after the
    // writes, so the file is rewound before reading.
    std::string out;
    ::lseek(file, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = ::read(file, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    ::close(file);
    ::unlink(path);
    return out;
}

TEST(AudioBackendSdlFallback, TheSoundSystemsOwnComplaintsNeverReachTheConsole) {
    // Each device driver tried on a machine without a sound card (the sound libraries print their own
    // complaints as they look for one): whether it opens or not, nothing but the game's log line is said.
    for (const char* driver : {"alsa", "pulseaudio", "pipewire", "dsp", "dummy"}) {
        SCOPED_TRACE(driver);
        ScopedEnv env{"SDL_AUDIODRIVER", driver};
        LogCapture log;
        bool opened = false;
        const std::string said = Stderr([&] {
            // Held inside the captured function, so the back end also closes while standard error
            // is still being recorded.
            std::unique_ptr<desktop::AudioBackendSdl> backend = desktop::AudioBackendSdl::Open();
            opened = backend != nullptr;
        });
        EXPECT_EQ(said, "");
        EXPECT_EQ(log.Messages().size(), opened ? 0u : 1u);
    }
}

} // namespace

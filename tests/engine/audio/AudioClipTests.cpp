/*
 * Builds WAV files byte by byte and checks the frame counts, lengths and refusals that ReadWavInfo
 * and AudioClip give for them. A WavSpec states separately how much data the header claims and how
 * much is there, so a file cut short is easy to describe. MakeWav turns it into bytes, which go to
 * the reader directly or through a file in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

void Put32(std::string& s, uint32_t v) {
    // Writes the lowest byte first, the order RIFF uses, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t frequency = 22050;
    uint16_t bits = 16;
    uint32_t declaredData = 0; // bytes the data chunk claims
    uint32_t presentData = 0;  // bytes actually written
    std::string extraChunk;    // a chunk id placed before "fmt "
    uint32_t extraSize = 0;
};

std::string MakeWav(const WavSpec& w) {
    std::string body = "WAVE";
    if (!w.extraChunk.empty()) {
        body += w.extraChunk;
        Put32(body, w.extraSize);
        // RIFF pads a chunk to an even length but leaves the padding out of its size field: a size
        // of 3 is followed by 4 bytes.
        body.append(w.extraSize + (w.extraSize & 1), '\0');
    }
    body += "fmt ";
    Put32(body, 16);
    Put16(body, w.format);
    Put16(body, w.channels);
    Put32(body, w.frequency);
    // Bytes per second, then bytes per frame: mono 16 bit at 22050 Hz gives 44100 and 2.
    Put32(body, w.frequency * w.channels * w.bits / 8);
    Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(body, w.bits);
    body += "data";
    Put32(body, w.declaredData);
    body.append(w.presentData, '\0');
    std::string out = "RIFF";
    // Counts everything after this field, "WAVE" included, from the bytes really written and not
    // from the claimed data size.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

struct WavCase {
    const char* what;
    WavSpec spec;
    std::optional<int64_t> frames; // nothing: refused
};

class WavHeaderTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavHeaderTest, ReadsFramesOrRefuses) {
    const WavCase& c = GetParam();
    auto info = ReadWavInfo(MakeWav(c.spec));
    // Stops here on a mismatch, since the frame count below may be read only when both sides have
    // a value.
    ASSERT_EQ(info.has_value(), c.frames.has_value()) << c.what;
    if (info) {
        EXPECT_EQ(info->frames, *c.frames) << c.what;
        EXPECT_EQ(info->channels, c.spec.channels);
        EXPECT_EQ(info->frequency, static_cast<int>(c.spec.frequency));
    }
}

// Frames are the data bytes present divided by channels x bits / 8. 800 bytes of 8 bit stereo make
// 400 frames, and 100 bytes left of a claimed 4000 make 50 frames of 16 bit mono.
INSTANTIATE_TEST_SUITE_P(
    Headers, WavHeaderTest,
    ::testing::Values(WavCase{"mono 16 bit", {1, 1, 22050, 16, 44100, 44100, "", 0}, 22050},
                      WavCase{"stereo 8 bit", {1, 2, 8000, 8, 800, 800, "", 0}, 400},
                      WavCase{
                          "odd-sized chunk before fmt is padded", {1, 1, 22050, 16, 20, 20, "LIST", 3}, 10},
                      WavCase{"data cut short counts what is there", {1, 1, 22050, 16, 4000, 100, "", 0}, 50},
                      WavCase{"float samples", {3, 1, 22050, 32, 8, 8, "", 0}, std::nullopt},
                      WavCase{"24 bit", {1, 1, 22050, 24, 6, 6, "", 0}, std::nullopt},
                      WavCase{"six channels", {1, 6, 22050, 16, 12, 12, "", 0}, std::nullopt},
                      WavCase{"zero frequency", {1, 1, 0, 16, 2, 2, "", 0}, std::nullopt}));

TEST(WavHeader, RefusesWhatIsNotAWav) {
    EXPECT_FALSE(ReadWavInfo(""));
    EXPECT_FALSE(ReadWavInfo("RIFF\x04\0\0\0AVI "));
    std::string noData = MakeWav({});
    // The default spec writes no samples, so the last 8 bytes are exactly the data chunk's id and
    // size.
    noData.resize(noData.size() - 8); // drop the data chunk header
    EXPECT_FALSE(ReadWavInfo(noData));
}

TEST(AudioClipFile, LoadsTheLengthFromTheHeaderAndRefusesBadFiles) {
    // The process id keeps test runs that overlap from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("clip-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "half.wav", std::ios::binary) << MakeWav({1, 1, 1000, 16, 1000, 1000, "", 0});
    std::ofstream(dir / "junk.wav", std::ios::binary) << "not a sound";

    auto clip = AudioClip::LoadFile((dir / "half.wav").string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "half");
    // 1000 bytes of 16 bit mono are 500 frames, which last 0.5 s at 1000 Hz.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_TRUE(clip->isFileClip());
    EXPECT_FALSE(AudioClip::LoadFile((dir / "junk.wav").string()));
    EXPECT_FALSE(AudioClip::LoadFile((dir / "missing.wav").string()));
    std::filesystem::remove_all(dir);
}

// A file clip reads only the start of its file; its length must still be what the whole file says.
TEST(AudioClipFile, ReadsOnlyTheHeaderButCountsTheWholeFile) {
    auto dir = std::filesystem::temp_directory_path() / ("clip-head-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The sizes force reads beyond the start: 9000 bytes present make 4500 frames although 100000
    // are claimed, and a chunk of 10001 bytes pushes the format far into the file. A data chunk
    // without samples still loads, with 0 frames.
    const WavCase cases[] = {
        {"long music", {1, 2, 44100, 16, 400000, 400000, "", 0}, 100000},
        {"cut short past the first read", {1, 1, 1000, 16, 100000, 9000, "", 0}, 4500},
        {"cut short inside the header", {1, 1, 1000, 16, 100, 0, "", 0}, 0},
        {"a long chunk before the format", {1, 1, 1000, 8, 300, 300, "LIST", 10001}, 300},
        {"a long chunk and no data", {1, 1, 1000, 8, 0, 0, "LIST", 10001}, 0},
    };
    for (const WavCase& c : cases) {
        const std::string bytes = MakeWav(c.spec);
        const auto file = dir / "clip.wav";
        // Every case reuses one file name, so the old content is cut off before the new bytes are
        // written.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        auto clip = AudioClip::LoadFile(file.string());
        ASSERT_TRUE(clip) << c.what;
        EXPECT_EQ(clip->samplesPerChannel(), *c.frames) << c.what;
        // Reading the whole content in memory must give the same count as the clip's partial read.
        EXPECT_EQ(clip->samplesPerChannel(), ReadWavInfo(bytes)->frames) << c.what;
        EXPECT_EQ(clip->channels(), c.spec.channels) << c.what;
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioClipSamples, RefusesSamplesThatDoNotMakeFrames) {
    // Three samples cannot fill frames of two channels. The next two lines refuse zero channels
    // and a zero frequency, which would leave the length undefined.
    EXPECT_THROW(AudioClip::FromSamples("x", {1, 2, 3}, 2, 1000), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("x", {1}, 0, 1000), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("x", {1}, 1, 0), std::invalid_argument);
    // 300 samples in two channels are 150 frames, or 1.5 s at 100 Hz.
    EXPECT_FLOAT_EQ(AudioClip::FromSamples("x", std::vector<int16_t>(300, 0), 2, 100)->length(), 1.5f);
}

} // namespace

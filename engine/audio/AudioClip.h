#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A sound: either 16-bit samples held in memory or a WAV file the back end reads when it first plays it.
// Clips are shared between the sources that play them.
class AudioClip {
public:
    // A clip over interleaved 16-bit samples. Throws std::invalid_argument for no channels, a frequency
    // that is not positive, or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int frequency);
    // A clip over a WAV file (PCM, 8 or 16 bit). Only the header is read here. Nothing (and a log line)
    // when the file is missing or is not a readable WAV.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath, std::string name = {});
    // A clip over the WAV behind a content resource path ("Sounds/btn_click"). Nothing when there is none.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
    double lengthAsDouble() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t samplesPerChannel() const { return frames_; }
    // In-memory samples (empty for a file clip).
    const std::vector<int16_t>& samples() const { return samples_; }
    // The file behind a file clip (empty for an in-memory clip).
    const std::string& filePath() const { return filePath_; }
    bool isFileClip() const { return !filePath_.empty(); }

private:
    AudioClip() = default;
    std::string name_;
    std::vector<int16_t> samples_;
    std::string filePath_;
    int channels_ = 1;
    int frequency_ = 0;
    int64_t frames_ = 0;
};

// The format facts of a PCM WAV file.
struct WavInfo {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    int64_t frames = 0;
};

// Reads the header of PCM WAV bytes; nothing when they are not a WAV this engine plays (PCM 8 or 16 bit,
// 1 or 2 channels). A data chunk longer than the bytes present is counted as far as it goes.
std::optional<WavInfo> ReadWavInfo(const std::string& bytes);

} // namespace engine

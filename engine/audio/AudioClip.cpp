#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// How much of a WAV file is read for its header at first.
constexpr uint64_t kWavHeadBytes = 4096;

uint32_t ReadU32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t ReadU16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}
} // namespace

namespace {

// The header of a WAV file whose first bytes are `bytes` and whose whole size is `total` bytes: the data
// chunk is counted as far as the file goes, so only the chunks before it need to be read.
std::optional<WavInfo> ReadWavHeader(const std::string& bytes, uint64_t total) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        uint64_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return std::nullopt;
            uint16_t format = ReadU16(bytes, body);
            info.channels = ReadU16(bytes, body + 2);
            info.frequency = static_cast<int>(ReadU32(bytes, body + 4));
            info.bitsPerSample = ReadU16(bytes, body + 14);
            if (format != 1 || (info.channels != 1 && info.channels != 2) || info.frequency <= 0 ||
                (info.bitsPerSample != 8 && info.bitsPerSample != 16))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return std::nullopt;
            uint64_t present = std::min<uint64_t>(size, total - std::min<uint64_t>(total, body));
            uint64_t frameBytes = static_cast<uint64_t>(info.channels) * (info.bitsPerSample / 8);
            info.frames = static_cast<int64_t>(present / frameBytes);
            return info;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<WavInfo> ReadWavInfo(const std::string& bytes) {
    return ReadWavHeader(bytes, bytes.size());
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int frequency) {
    if (channels <= 0)
        throw std::invalid_argument("an audio clip needs at least one channel");
    if (frequency <= 0)
        throw std::invalid_argument("an audio clip needs a positive frequency");
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("an audio clip's samples must fill whole frames");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath, std::string name) {
    std::ifstream in(filePath, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::Warn("sound file not found: " + filePath);
        return nullptr;
    }
    // The game's sounds keep their format and data chunks in the first few hundred bytes; the samples, up to
    // megabytes of music, are left to the back end that plays them (the silent one never reads them).
    const auto end = in.tellg();
    const uint64_t total = end > 0 ? static_cast<uint64_t>(end) : 0;
    std::string head(static_cast<size_t>(std::min<uint64_t>(total, kWavHeadBytes)), '\0');
    in.seekg(0);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    auto info = ReadWavHeader(head, total);
    if (!info && head.size() < total) {
        // Long chunks before the data (comments, cue lists): read the whole file after all.
        in.clear();
        in.seekg(0);
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        info = ReadWavHeader(bytes, bytes.size());
    }
    if (!info) {
        Log::Warn("not a playable WAV file (PCM, 8 or 16 bit, mono or stereo): " + filePath);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name.empty() ? std::filesystem::path(filePath).stem().string() : std::move(name);
    clip->filePath_ = filePath;
    clip->channels_ = info->channels;
    clip->frequency_ = info->frequency;
    clip->frames_ = info->frames;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    auto file = Resources::ResolveFile(resourcePath);
    if (!file) {
        Log::Warn("sound resource not found: " + resourcePath);
        return nullptr;
    }
    return LoadFile(*file, std::filesystem::path(resourcePath).stem().string());
}

} // namespace engine

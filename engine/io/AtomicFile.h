#pragma once
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe whole-file writes for every file the game owns.
class AtomicFile {
public:
    // Writes `content` to a temporary file in the same directory, flushes it to disk and renames it over
    // `path`, so a reader sees either the old file or the new one, never a torn one. On failure the old
    // file is left as it was, the failure is logged and false is returned. `mode` is the new file's mode.
    static bool Write(const std::string& path, std::string_view content, unsigned mode = 0644);

    enum class ReadStatus { Ok, Missing, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;
        bool ok() const { return status == ReadStatus::Ok; }
    };

    // The whole file. A file that exists but cannot be read is Unreadable (logged), and its caller moves it
    // aside rather than writing over it.
    static ReadResult Read(const std::string& path);

    static bool Exists(const std::string& path);
};

} // namespace engine

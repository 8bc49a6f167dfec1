#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file reads and crash-safe whole-file writes for every file the game owns.
class AtomicFile {
public:
    // Files the game reads are at most this big; anything larger is refused rather than read into memory.
    static constexpr size_t kMaxReadBytes = 16u << 20;

    // Writes `content` to a temporary file in the same directory, flushes it to disk and renames it over
    // `path`, so a reader sees either the old file or the new one, never a torn one. On failure the old
    // file is left as it was, the failure (file and reason) reaches stderr and false is returned. `mode` is
    // the new file's mode.
    static bool Write(const std::string& path, std::string_view content, unsigned mode = 0644);

    // Missing: no such file. Unreadable: the file is there but cannot be read (permissions, not a regular
    // file, over kMaxReadBytes) - an error to report, never damage to move aside or write over.
    enum class ReadStatus { Ok, Missing, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;
        std::string error; // why an Unreadable file could not be read
        bool ok() const { return status == ReadStatus::Ok; }
    };

    // The whole file. Opens without blocking (a FIFO never hangs the game) and reads only regular files of
    // at most `maxBytes`. An Unreadable file is reported on stderr with its reason.
    static ReadResult Read(const std::string& path, size_t maxBytes = kMaxReadBytes);

    // Why `path` could not be read as the game reads its files; empty when it is missing or readable.
    static std::string CheckReadable(const std::string& path, size_t maxBytes = kMaxReadBytes);

    static bool Exists(const std::string& path);

    // Removes the temporary files a write killed half-way left in `dir` ("<name>.tmp.XXXXXX"); only safe
    // while no other process writes there. Returns the removed paths.
    static std::vector<std::string> RemoveStaleTemporaries(const std::string& dir);
};

} // namespace engine

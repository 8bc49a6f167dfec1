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
    //
    // Under the directory given to StartBackgroundFlush the flush and the rename move to the disk thread:
    // Write puts the whole content in a file named "<path>.pending.<order>.<checksum>" and returns, so the
    // game thread never waits for the device. Read, Exists and CheckReadable answer with the newest content
    // written, installed or not; a game killed before the disk thread installed it finds the pending file
    // at its next start (RecoverPending), and a device that lost power before the flush leaves a pending
    // file whose checksum does not match, which is dropped: the last writes may be lost, no file is torn.
    static bool Write(const std::string& path, std::string_view content, unsigned mode = 0644);

    // Removes `path` and any of its writes not yet installed; true when nothing is left of it.
    static bool Remove(const std::string& path);

    // Writes under `dir` are flushed and installed on the disk thread from now on (see Write). Call it
    // once the directory is locked for this game and RecoverPending has run.
    static void StartBackgroundFlush(const std::string& dir);
    // Waits until every write made so far is on the device and in place, and ends the background
    // flushing; false when any of them failed since the last call (each failure reached stderr).
    static bool FinishBackgroundFlush();
    // Waits until every write made so far is on the device and in place; false as above.
    static bool WaitForBackgroundFlush();
    // The files whose background write failed (it is tried once more from memory first) since the last
    // call; the game tells the player as it tells a failed save.
    static std::vector<std::string> TakeBackgroundFailures();

    // Installs the newest whole pending write of every file under `dir` that a killed game left, and
    // removes the rest of them; only safe while no other process writes there. Returns the installed paths.
    static std::vector<std::string> RecoverPending(const std::string& dir);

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

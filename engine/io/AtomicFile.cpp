#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/io/DiskThread.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::string DirectoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string ErrorText(int err) {
    return std::strerror(err);
}

void LogFailure(const std::string& path, const char* step, int err) {
    Log::ErrorAlways("could not write " + path + " (" + step + ": " + ErrorText(err) +
                     "); the previous file is kept");
}

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes a file (or, with O_DIRECTORY, a folder) to the device; errno on failure, 0 when it is flushed,
// ENOENT when it is gone.
int Flush(const std::string& path, int flags = O_NOFOLLOW) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// Makes the rename itself durable; a failure here does not undo a rename that already happened.
void SyncDirectory(const std::string& dir) {
    Flush(dir, O_DIRECTORY);
}

// A temporary file beside `path` holding all of `content` with `mode`, not yet flushed; empty on failure
// (reported, nothing left behind).
std::string WriteTemporary(const std::string& path, std::string_view content, unsigned mode) {
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        LogFailure(path, "create temporary file", errno);
        return {};
    }
    const std::string tmp(name.data());
    const char* step = nullptr;
    if (!WriteAll(fd, content))
        step = "write";
    else if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        step = "set mode";
    int err = errno;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (step) {
        ::unlink(tmp.c_str());
        LogFailure(path, step, err);
        return {};
    }
    return tmp;
}

// Flushes `tmp`, renames it over `path` and makes the rename durable; false (reported, `tmp` removed) on
// failure.
bool Install(const std::string& tmp, const std::string& path) {
    auto fail = [&](const char* step, int err) {
        ::unlink(tmp.c_str());
        LogFailure(path, step, err);
        return false;
    };
    if (int err = Flush(tmp); err != 0)
        return fail("flush", err);
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail("replace", errno);
    SyncDirectory(DirectoryOf(path));
    return true;
}

// FNV-1a: enough to tell a pending file a power cut left short or empty from the one that was written.
uint64_t Checksum(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex16(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

constexpr std::string_view kPendingMark = ".pending.";

// "<target>.pending.<order>.<checksum>", both in 16 hex digits.
std::string PendingPath(const std::string& target, uint64_t order, uint64_t checksum) {
    return target + std::string(kPendingMark) + Hex16(order) + "." + Hex16(checksum);
}

// A pending file's parts: the file it replaces, its place in the order of writes and its checksum.
struct PendingName {
    std::string file; // the pending file itself
    std::string target;
    uint64_t order = 0;
    uint64_t checksum = 0;
};

bool ParseHex16(std::string_view text, uint64_t& out) {
    if (text.size() != 16)
        return false;
    out = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        out = out << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

std::optional<PendingName> ParsePending(const std::string& path) {
    // "<target>.pending.<16 hex>.<16 hex>"
    constexpr size_t tail = kPendingMark.size() + 16 + 1 + 16;
    if (path.size() <= tail)
        return std::nullopt;
    const size_t at = path.size() - tail;
    std::string_view rest(path.c_str() + at, tail);
    if (rest.substr(0, kPendingMark.size()) != kPendingMark || rest[kPendingMark.size() + 16] != '.')
        return std::nullopt;
    PendingName name;
    name.file = path;
    if (!ParseHex16(rest.substr(kPendingMark.size(), 16), name.order) ||
        !ParseHex16(rest.substr(kPendingMark.size() + 17), name.checksum))
        return std::nullopt;
    name.target = path.substr(0, at);
    if (name.target.empty() || name.target.back() == '/')
        return std::nullopt;
    return name;
}

// Writes waiting for the disk thread to flush and install them.
struct Background {
    std::mutex mutex;
    std::string root; // empty: every write is flushed on the caller's thread
    uint64_t nextOrder = 0;
    struct Job {
        std::string path, pending;
        unsigned mode = 0644;
    };
    std::map<uint64_t, Job> jobs; // by order; a job leaves once installed or dropped
    struct Newest {
        uint64_t order = 0;
        std::string content;
    };
    std::map<std::string, Newest> newest; // what reads see until it is installed
    bool posted = false;
    bool failed = false;               // since the last wait
    std::vector<std::string> failures; // files not yet told to the game

    bool Covers(const std::string& path) const {
        return !root.empty() && path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
               path[root.size()] == '/';
    }

    // The disk thread's turn: flushes the newest pending write of every file queued now, installs them in
    // the order they were written, then makes the renames durable.
    void InstallQueued() {
        std::map<uint64_t, Job> batch;
        {
            std::lock_guard lock(mutex);
            batch = jobs;
            posted = false;
        }
        std::map<std::string, uint64_t> last;
        for (const auto& [order, job] : batch)
            last[job.path] = order;
        std::map<uint64_t, int> flushed; // order -> errno of its flush
        for (const auto& [order, job] : batch)
            if (last[job.path] == order)
                flushed[order] = Flush(job.pending);
        std::set<std::string> dirs;
        struct Retry {
            uint64_t order;
            std::string path, content;
            unsigned mode;
        };
        std::vector<Retry> retries;
        std::unique_lock lock(mutex);
        for (const auto& [order, job] : batch) {
            auto it = jobs.find(order);
            if (it == jobs.end())
                continue; // removed meanwhile, with its pending file
            const bool newestOfBatch = last[job.path] == order;
            int err = newestOfBatch ? flushed[order] : 0;
            if (!newestOfBatch) {
                ::unlink(job.pending.c_str()); // a later write of the same file replaces it
            } else if (err != 0) {
                ::unlink(job.pending.c_str());
            } else if (::rename(job.pending.c_str(), job.path.c_str()) != 0) {
                err = errno;
                ::unlink(job.pending.c_str());
            } else {
                dirs.insert(DirectoryOf(job.path));
            }
            auto seen = newest.find(job.path);
            const bool stillNewest = seen != newest.end() && seen->second.order == order;
            if (err != 0 && stillNewest) {
                Log::WarnAlways("could not put " + job.path + " in place (" + ErrorText(err) +
                                "); writing it again");
                retries.push_back({order, job.path, seen->second.content, job.mode});
            } else if (newestOfBatch && stillNewest)
                newest.erase(seen); // the file holds it now
            jobs.erase(it);
        }
        lock.unlock();
        for (const std::string& dir : dirs)
            SyncDirectory(dir);
        // A failed flush may have dropped the written pages: write the content again, once, from memory.
        for (Retry& r : retries) {
            const std::string tmp = WriteTemporary(r.path, r.content, r.mode);
            const bool ok = !tmp.empty() && Install(tmp, r.path);
            lock.lock();
            if (auto seen = newest.find(r.path); seen != newest.end() && seen->second.order == r.order)
                newest.erase(seen); // in place now, or the old file is kept
            if (!ok) {
                failed = true;
                failures.push_back(r.path);
            }
            lock.unlock();
        }
    }
};

Background& B() {
    static Background background;
    return background;
}

// One spelling per file ("dir//name" and "dir/name" are the same file), so a read finds what was written.
std::string Normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

} // namespace

bool AtomicFile::Write(const std::string& written, std::string_view content, unsigned mode) {
    Background& b = B();
    const std::string path = Normal(written);
    bool deferred = false;
    {
        std::lock_guard lock(b.mutex);
        deferred = b.Covers(path);
    }
    const std::string tmp = WriteTemporary(path, content, mode);
    if (tmp.empty())
        return false;
    if (!deferred)
        return Install(tmp, path);
    bool post = false;
    {
        std::lock_guard lock(b.mutex);
        const uint64_t order = b.nextOrder++;
        const std::string pending = PendingPath(path, order, Checksum(content));
        // Renamed at once: a game killed after this call finds the whole content at its next start.
        if (::rename(tmp.c_str(), pending.c_str()) != 0) {
            int err = errno;
            ::unlink(tmp.c_str());
            LogFailure(path, "queue", err);
            return false;
        }
        b.jobs[order] = {path, pending, mode};
        b.newest[path] = {order, std::string(content)};
        post = !b.posted;
        b.posted = true;
    }
    if (post)
        DiskThread::Post([] { B().InstallQueued(); });
    return true;
}

bool AtomicFile::Remove(const std::string& removed) {
    Background& b = B();
    const std::string path = Normal(removed);
    std::lock_guard lock(b.mutex);
    for (auto it = b.jobs.begin(); it != b.jobs.end();) {
        if (it->second.path == path) {
            ::unlink(it->second.pending.c_str());
            it = b.jobs.erase(it);
        } else {
            ++it;
        }
    }
    b.newest.erase(path);
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

void AtomicFile::StartBackgroundFlush(const std::string& dir) {
    Background& b = B();
    {
        std::lock_guard lock(b.mutex);
        b.root = Normal(dir);
        while (b.root.size() > 1 && b.root.back() == '/')
            b.root.pop_back();
        // Orders keep rising from one run to the next, so a later start can tell the newest pending write.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        b.nextOrder = std::max<uint64_t>(
            b.nextOrder,
            static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) << 12);
    }
    DiskThread::Start();
}

bool AtomicFile::WaitForBackgroundFlush() {
    DiskThread::Wait();
    Background& b = B();
    std::lock_guard lock(b.mutex);
    const bool ok = !b.failed;
    b.failed = false;
    return ok;
}

std::vector<std::string> AtomicFile::TakeBackgroundFailures() {
    Background& b = B();
    std::lock_guard lock(b.mutex);
    return std::exchange(b.failures, {});
}

bool AtomicFile::FinishBackgroundFlush() {
    {
        Background& b = B();
        std::lock_guard lock(b.mutex);
        b.root.clear();
    }
    const bool ok = WaitForBackgroundFlush();
    DiskThread::Stop();
    return ok;
}

std::vector<std::string> AtomicFile::RecoverPending(const std::string& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::map<uint64_t, PendingName>> byTarget; // newest last
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it.depth() > 2) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc))
            continue;
        const std::string path = it->path().string();
        if (auto name = ParsePending(path))
            byTarget[name->target][name->order] = *name;
    }
    std::vector<std::string> installed;
    for (auto& [target, versions] : byTarget) {
        bool done = false;
        for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
            const std::string& pending = v->second.file;
            if (!done) {
                auto file = Read(pending);
                if (file.ok() && Checksum(file.text) == v->second.checksum) {
                    if (Install(pending, target))
                        installed.push_back(target);
                    done = true;
                    continue;
                }
                Log::WarnAlways("dropped " + pending + ": a write the device did not finish");
            }
            ::unlink(pending.c_str());
        }
    }
    return installed;
}

namespace {

// Opens `path` for reading as the game reads its files; -1 with the reason in `why` (empty: missing).
int OpenForRead(const std::string& path, size_t maxBytes, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            why = ErrorText(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        why = ErrorText(errno);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        why = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    if (!why.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

namespace {

// The newest content written to `path` that the disk thread has not installed yet.
std::optional<std::string> NotYetInstalled(const std::string& path) {
    Background& b = B();
    std::lock_guard lock(b.mutex);
    if (b.newest.empty())
        return std::nullopt;
    auto it = b.newest.find(Normal(path));
    if (it == b.newest.end())
        return std::nullopt;
    return it->second.content;
}

} // namespace

std::string AtomicFile::CheckReadable(const std::string& path, size_t maxBytes) {
    if (NotYetInstalled(path))
        return {};
    std::string why;
    int fd = OpenForRead(path, maxBytes, why);
    if (fd >= 0)
        ::close(fd);
    return why;
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, size_t maxBytes) {
    ReadResult result;
    if (auto written = NotYetInstalled(path); written && written->size() <= maxBytes) {
        result.status = ReadStatus::Ok;
        result.text = std::move(*written);
        return result;
    }
    auto unreadable = [&](const std::string& why) {
        Log::ErrorAlways("cannot read " + path + ": " + why);
        result.status = ReadStatus::Unreadable;
        result.text.clear();
        result.error = why;
        return result;
    };
    std::string why;
    int fd = OpenForRead(path, maxBytes, why);
    if (fd < 0)
        return why.empty() ? result : unreadable(why);
    std::string& text = result.text;
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            return unreadable(ErrorText(err));
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > maxBytes) { // grew while being read
            ::close(fd);
            return unreadable("larger than " + std::to_string(maxBytes >> 20) + " MiB");
        }
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

std::vector<std::string> AtomicFile::RemoveStaleTemporaries(const std::string& dir) {
    std::vector<std::string> removed;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return removed;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        // mkstemp's six characters after ".tmp."
        const size_t at = name.rfind(".tmp.");
        if (at == std::string::npos || at == 0 || name.size() != at + 5 + 6)
            continue;
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    ::closedir(d);
    return removed;
}

bool AtomicFile::Exists(const std::string& path) {
    if (NotYetInstalled(path))
        return true;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace engine

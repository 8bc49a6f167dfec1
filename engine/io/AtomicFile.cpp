#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Makes the rename itself durable; a failure here does not undo a rename that already happened.
void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view content, unsigned mode) {
    const std::string dir = DirectoryOf(path);
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');

    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        LogFailure(path, "create temporary file", errno);
        return false;
    }
    const std::string tmp(name.data());
    auto fail = [&](const char* step) {
        int err = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        LogFailure(path, step, err);
        return false;
    };

    if (!WriteAll(fd, content))
        return fail("write");
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0)
        return fail("set mode");
    if (::fsync(fd) != 0)
        return fail("flush");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail("close");
    if (::rename(tmp.c_str(), path.c_str()) != 0)
        return fail("replace");
    SyncDirectory(dir);
    return true;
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

std::string AtomicFile::CheckReadable(const std::string& path, size_t maxBytes) {
    std::string why;
    int fd = OpenForRead(path, maxBytes, why);
    if (fd >= 0)
        ::close(fd);
    return why;
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, size_t maxBytes) {
    ReadResult result;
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
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace engine

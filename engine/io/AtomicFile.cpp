#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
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
    Log::Error("could not write " + path + " (" + step + ": " + ErrorText(err) +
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

AtomicFile::ReadResult AtomicFile::Read(const std::string& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return result;
        Log::Error("could not open " + path + ": " + ErrorText(errno));
        result.status = ReadStatus::Unreadable;
        return result;
    }
    std::string& text = result.text;
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Log::Error("could not read " + path + ": " + ErrorText(errno));
            ::close(fd);
            result.status = ReadStatus::Unreadable;
            result.text.clear();
            return result;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    return result;
}

bool AtomicFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace engine

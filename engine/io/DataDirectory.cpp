/*
 * Prepares the data directory in steps that answer with error text built from errno or the
 * filesystem library. Lock and Unlock share one descriptor, which holds the lock for as long as it
 * stays open. Create has to succeed before Lock, which opens a file inside the folder but does not
 * make the folder.
 */
#include "engine/io/DataDirectory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/AtomicFile.h"

namespace engine {

namespace {
int g_lockFd = -1;
} // namespace

std::string DataDirectory::Create(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? std::string() : dir + " is not a folder";
    std::error_code ec;
    const std::filesystem::path path(dir);
    if (path.has_parent_path() && path.parent_path() != path)
        std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return ec.message();
    // For "a/b/" the parent path is "a/b", so the folder already exists here; EEXIST must pass for
    // the chmod below to make it private.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::strerror(errno);
    // mkdir's mode is cut by the umask; the player's folder is private all the same.
    if (::chmod(dir.c_str(), 0700) != 0)
        return std::strerror(errno);
    return {};
}

std::string DataDirectory::Lock(const std::string& dir) {
    // flock ties a lock to one opening of the file, so without this a second call would be refused
    // by the process's own first lock.
    Unlock();
    const std::string path = dir + "/" + LockName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return "cannot open the lock file " + path + ": " + std::strerror(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return "another game is already running with the data directory " + dir;
        return "cannot lock " + path + ": " + std::strerror(err);
    }
    g_lockFd = fd;
    return {};
}

void DataDirectory::Unlock() {
    if (g_lockFd >= 0)
        ::close(g_lockFd);
    g_lockFd = -1;
}

std::string DataDirectory::Check(const std::string& dir, const std::vector<File>& files) {
    for (const File& f : files) {
        const std::string path = dir + "/" + f.name;
        if (std::string why = AtomicFile::CheckReadable(path, f.maxBytes); !why.empty())
            return "cannot read " + path + ": " + why;
    }
    return {};
}

} // namespace engine

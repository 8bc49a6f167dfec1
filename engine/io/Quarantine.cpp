/*
 * Renames a file to a free name beside it and logs the outcome. A missing file and a failed rename
 * both give an empty result; only the failed rename leaves a log line.
 */
#include "engine/io/Quarantine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Taken(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as taken too.
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string Quarantine::MoveAside(const std::string& path, const std::string& what) {
    if (!Taken(path))
        return {};
    const std::string base = path + "." + Stamp();
    std::string target = base + ".corrupt";
    // rename would silently replace an existing target. A second file within the same second ends
    // in "-1.corrupt", a third in "-2.corrupt".
    for (int n = 1; Taken(target); ++n)
        target = base + "-" + std::to_string(n) + ".corrupt";
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        Log::ErrorAlways(what + " " + path + " cannot be read and could not be moved aside (" +
                         std::strerror(errno) + ")");
        return {};
    }
    Log::ErrorAlways(what + " " + path + " cannot be read; it was kept as " + target +
                     " and defaults are used");
    return target;
}

} // namespace engine

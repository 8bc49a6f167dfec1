#pragma once
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace testsupport {

// A new empty folder under the temporary directory, created atomically with a random name. Names built
// from the process id and a counter clashed in parallel test runs: a folder left by a process that died
// early is met again once the id comes round.
inline std::filesystem::path MakeUniqueTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder " + tmpl);
    return tmpl;
}

} // namespace testsupport

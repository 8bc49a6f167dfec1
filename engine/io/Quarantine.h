#pragma once
#include <string>

namespace engine {

// Keeps a damaged file for later rescue instead of letting defaults overwrite it.
class Quarantine {
public:
    // Renames `path` to "<path>.<YYYYMMDD-HHMMSS>.corrupt" (a counter is added when that name is taken) and
    // logs one line naming `what` and the new place. Returns the new path, or an empty text when the file
    // could not be moved (also logged). A missing file is not an error: nothing is moved and the result is
    // empty.
    static std::string MoveAside(const std::string& path, const std::string& what);
};

} // namespace engine

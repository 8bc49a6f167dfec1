#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The start of a run on the player's data directory: the folder made private, one game at a time on it,
// every file the game will read checked before anything reads it, and what killed writes left behind
// cleared. Each step answers an empty text on success, else the reason to stop with.
class DataDirectory {
public:
    // The lock file held while a game runs on the folder.
    static constexpr const char* LockName = "game.lock";

    // Makes the folder (and missing parents) when it does not exist; the folder itself is made 0700
    // whatever the umask. An existing folder is left as it is.
    static std::string Create(const std::string& dir);

    // Takes the folder's advisory lock for the rest of the process (the system frees it when the process
    // ends, however it ends). Fails when another game holds it.
    static std::string Lock(const std::string& dir);
    // Lets go of the lock (tests).
    static void Unlock();

    struct File {
        std::string name;
        size_t maxBytes;
    };
    // Every listed file that exists must be a regular file (a link to one is fine) of at most its size that
    // can be opened for reading; the first that is not is named with its reason.
    static std::string Check(const std::string& dir, const std::vector<File>& files);
};

} // namespace engine

#pragma once
#include <string>

namespace engine {

// Process-wide paths and settings the front end fixes before the game starts.
class Application {
public:
    // The persistent data directory: every file the player owns lives here.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& dir);

    // The folder shipped game content is loaded from (resource paths are relative to it).
    static const std::string& contentPath();
    static void SetContentPath(const std::string& dir);

    // Default data directory: $XDG_DATA_HOME/castle-defence, else ~/.local/share/castle-defence.
    static std::string DefaultDataDir();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace engine

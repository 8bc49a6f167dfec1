#pragma once
#include <string>
#include <string_view>

namespace engine {

// The engine logger, written to stderr (stdout carries the game's own output, such as a battle's summary).
// The game switches it off at start-up, so a shipped game writes no log; tests and tools may switch it back
// on, and OpenFile (the --log flag) sends the full log to a file and keeps it on.
class Log {
public:
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);

    // For what affects the player's data or makes a battle unplayable: written like Warn and Error while the
    // logger is on, and to stderr as "castle-defence: <message>" also while it is off (or writes to a file).
    static void WarnAlways(std::string_view message);
    static void ErrorAlways(std::string_view message);

    // Sends every level to `path` (appended) and keeps the logger on from now on, whatever the game switches.
    // False, with the reason in `error`, when the file cannot be opened.
    static bool OpenFile(const std::string& path, std::string* error);
};

} // namespace engine

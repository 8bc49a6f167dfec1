#pragma once
#include <string_view>

namespace engine {

// The engine logger. The game switches it off at start-up, so a shipped game writes no log;
// tests and tools may switch it back on.
class Log {
public:
    static void SetEnabled(bool enabled);
    static bool Enabled();

    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
};

} // namespace engine

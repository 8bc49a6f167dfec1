/*
 * Passes messages to spdlog's default logger while the enabled flag is set. The two Always methods
 * add a direct line to stderr when the logger itself would not show the message there. OpenFile
 * swaps the logger's sink for a file and sets the flags that both the switch and the direct line
 * depend on.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
bool g_enabled = true;
bool g_pinned = false; // --log: the full log goes to a file whatever the game switches
bool g_toFile = false;

// The default logger writes to stderr; it is installed before anything logs, so tests that swap its sinks
// see every line.
const bool g_installed = [] {
    auto logger = spdlog::stderr_color_mt("castle-defence");
    logger->set_level(spdlog::level::debug);
    spdlog::set_default_logger(logger);
    return true;
}();

spdlog::logger& Logger() {
    (void)g_installed;
    return *spdlog::default_logger_raw();
}

void ToStderr(std::string_view message) {
    // A string_view need not end in a null byte, so the length is passed along.
    std::fprintf(stderr, "castle-defence: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}
} // namespace

void Log::SetEnabled(bool enabled) {
    // Once OpenFile has pinned the log, SetEnabled(false) leaves it on.
    g_enabled = enabled || g_pinned;
}
bool Log::Enabled() {
    return g_enabled;
}

void Log::Debug(std::string_view message) {
    if (g_enabled)
        Logger().debug(message);
}
void Log::Info(std::string_view message) {
    if (g_enabled)
        Logger().info(message);
}
void Log::Warn(std::string_view message) {
    if (g_enabled)
        Logger().warn(message);
}
void Log::Error(std::string_view message) {
    if (g_enabled)
        Logger().error(message);
}

void Log::WarnAlways(std::string_view message) {
    Warn(message);
    // While the logger is on and writes to stderr, its own line is enough; a second one would show
    // the message twice.
    if (!g_enabled || g_toFile)
        ToStderr(message);
}
void Log::ErrorAlways(std::string_view message) {
    Error(message);
    if (!g_enabled || g_toFile)
        ToStderr(message);
}

bool Log::OpenFile(const std::string& path, std::string* error) {
    try {
        // Opened before anything is changed: if this throws, the logger keeps its old sinks and
        // the flags stay as they were. The false means append, not truncate.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        auto& logger = Logger();
        logger.sinks() = {sink};
        logger.set_level(spdlog::level::debug);
        // Flushes after each message from debug up, so the last lines before a crash are in the
        // file.
        logger.flush_on(spdlog::level::debug);
    } catch (const spdlog::spdlog_ex& e) {
        if (error)
            *error = e.what();
        return false;
    }
    g_toFile = true;
    g_pinned = true;
    g_enabled = true;
    return true;
}

} // namespace engine

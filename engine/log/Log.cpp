#include "engine/log/Log.h"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
bool g_enabled = true;

spdlog::logger& Logger() {
    static auto logger = [] {
        auto l = spdlog::default_logger();
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return *logger;
}
} // namespace

void Log::SetEnabled(bool enabled) {
    g_enabled = enabled;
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

} // namespace engine

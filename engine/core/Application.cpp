/*
 * Keeps process-wide settings in file-local variables behind static accessors, passes advertising
 * id requests to whichever provider is registered, and works out a default data directory from the
 * environment without storing it.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {
std::string g_dataPath;
std::string g_contentPath = CD_CONTENT_DIR;
int g_targetFrameRate = -1;
Application::AdvertisingIdProvider g_advertisingId;
} // namespace

// Returns a reference to the stored string itself, so a reference kept by a caller shows any later
// SetPersistentDataPath.
const std::string& Application::persistentDataPath() {
    return g_dataPath;
}
void Application::SetPersistentDataPath(const std::string& dir) {
    g_dataPath = dir;
}
const std::string& Application::contentPath() {
    return g_contentPath;
}
void Application::SetContentPath(const std::string& dir) {
    g_contentPath = dir;
}
int Application::targetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}

bool Application::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
    if (!g_advertisingId || !callback)
        return false;
    auto provider = g_advertisingId; // the answer may replace the provider while it runs
    provider(std::move(callback));
    return true;
}
void Application::SetAdvertisingIdProvider(AdvertisingIdProvider provider) {
    g_advertisingId = std::move(provider);
}

std::string Application::DefaultDataDir() {
    // A variable that is set but empty counts as unset. With neither variable usable, the result
    // is a relative path, which depends on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/castle-defence";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/castle-defence";
    return "castle-defence-data";
}

} // namespace engine

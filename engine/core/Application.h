#pragma once
#include <functional>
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

    // The device's advertising id, asked of the platform: the answer (id, whether tracking is allowed, an
    // error text) comes through the callback, at once or later. False, with no answer ever, when the
    // platform cannot provide one (nothing registered a provider).
    using AdvertisingIdCallback =
        std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
    using AdvertisingIdProvider = std::function<void(AdvertisingIdCallback callback)>;
    static bool RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);
    // Set by the front end that can answer; an empty provider takes the service away again.
    static void SetAdvertisingIdProvider(AdvertisingIdProvider provider);
};

} // namespace engine

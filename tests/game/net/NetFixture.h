/*
 * Supplies the shared surroundings for network tests, so that no real API or device is needed.
 * SetUp points the settings at the local server, creates the world and its host object, then
 * registers native calls whose handlers read and write the fixture's fields. A test sets those
 * fields, starts a request, steps the world until it is answered and inspects what was recorded.
 * The settings, host registrations and cache clock are global, so a derived fixture has to call
 * both SetUp and TearDown of this class.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/io/TempDataDir.h"
#include "engine/net/LocalHttpServer.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Settings.h"
#include "game/app/Reg.h"
#include "game/net/SimpleCache.h"
#include "game/platform/AndroidAPI.h"

namespace nettest {

// A fresh data directory, a world, a local API server the settings point at, and a native host whose
// device header, decoding and analytics report a test can set and read.
class NetFixture : public testutil::TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        engine::Settings::OverrideApiBaseUrl(server.BaseUrl());
        world = std::make_unique<engine::World>();
        host = world->CreateGameObject("ApiHost");
        InstallHost();
    }

    // The world goes first, because destroying its objects is what abandons requests still
    // running; the in-flight count is checked right after that. The host is reset next, since its
    // registered handlers hold a pointer to this fixture.
    void TearDown() override {
        world.reset();
        EXPECT_EQ(engine::WebRequest::InFlightCount(), 0u);
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize(); // unbinds: nothing is registered any more
        SimpleCache::SetClock({});
        TempDataDir::TearDown();
    }

    void InstallHost() {
        // Class names are the package name, a dot and the suffix. The list covers classes for
        // which no call is registered here, so they exist for the platform layer even without
        // handlers.
        const std::string pkg(Core::Reg::PackageName);
        for (const char* suffix :
             {AndroidAPI::MAIN_ACTIVITY, AndroidAPI::UTILITY, AndroidAPI::ANALYTICS_HELPER,
              AndroidAPI::FIREBASE_ANALYTICS_HELPER, AndroidAPI::USER_NOTIFICATION_MANAGER,
              AndroidAPI::REMOTE_CONFIG_HELPER, AndroidAPI::AD_BRIDGE, AndroidAPI::NOTIFICATION_UTIL})
            engine::Host::RegisterClass(pkg + "." + suffix);
        using M = AndroidAPI::Method;
        // The handlers read the fields when called, not when registered, so a test may change
        // deviceHeader or eudAnswer at any time after SetUp.
        engine::Host::RegisterCall(
            pkg + "." + AndroidAPI::UTILITY, M::GET_HTTP_HEADER,
            [this](const engine::HostArgs&) { return engine::HostValue{deviceHeader}; });
        engine::Host::RegisterCall(pkg + "." + AndroidAPI::MAIN_ACTIVITY, M::EUD,
                                   [this](const engine::HostArgs& args) {
                                       // A call without arguments is recorded as an empty string,
                                       // so the size of eudArgs still equals the number of calls.
                                       eudArgs.push_back(args.empty() ? "" : args[0]);
                                       return engine::HostValue{eudAnswer};
                                   });
        engine::Host::RegisterCall(pkg + "." + AndroidAPI::MAIN_ACTIVITY, M::SYNC_TIMESTAMP,
                                   [this](const engine::HostArgs&) {
                                       ++syncTimeCalls;
                                       return engine::HostValue{};
                                   });
        engine::Host::RegisterCall(pkg + "." + AndroidAPI::ANALYTICS_HELPER, M::SEND_REAL_TIME_EVENTS,
                                   [this](const engine::HostArgs& args) {
                                       std::string e;
                                       // Joins the arguments into one string with bars between
                                       // them: a, b and c are stored as "a|b|c".
                                       for (size_t i = 0; i < args.size(); ++i)
                                           e += (i ? "|" : "") + args[i];
                                       realTimeEvents.push_back(e);
                                       return engine::HostValue{};
                                   });
        // Has to follow the registrations, because the platform layer binds to what is registered
        // at this moment.
        Core::Reg::PlatformAPI().Initialize();
    }

    bool StepUntil(const std::function<bool()>& done) { return testutil::StepUntil(*world, done); }
    // A few frames, so late callbacks and deferred removal would show.
    void Settle(int frames = 10) {
        for (int i = 0; i < frames; ++i)
            world->Step(engine::World::kFixedStep);
    }

    // Declared before the world, so the server is destroyed after it and outlives the clients that
    // talk to it.
    testutil::LocalHttpServer server;
    std::unique_ptr<engine::World> world;
    engine::GameObject* host = nullptr;

    std::string deviceHeader;
    std::string eudAnswer;
    std::vector<std::string> eudArgs;
    std::vector<std::string> realTimeEvents;
    int syncTimeCalls = 0;
};

} // namespace nettest

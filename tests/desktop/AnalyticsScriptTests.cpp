// A scripted session through the real game writes the analytics of each screen it passes, in order: the
// camp's battle button, the battle's result, the archer upgrade its guide points at back in the camp, and a
// diamond and a coin pack bought in the shop.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

class AnalyticsScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("cd-analytics-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Play(const std::string& script, std::string& err) {
        const auto scriptFile = dir / "session.txt";
        std::ofstream(scriptFile) << script;
        const auto errFile = dir / "stderr.txt";
        // The desktop store approves every purchase, as a player pressing "Buy" would.
        std::string cmd =
            std::string("CASTLE_DESKTOP_STORE=approve SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
            CD_BINARY + "' --headless --seed 1 --data-dir '" + (dir / "data").string() + "' --script '" +
            scriptFile.string() + "' >/dev/null 2>'" + errFile.string() + "'";
        int status = std::system(cmd.c_str());
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        err = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Each event as "channel category action label" (named events: "named event params").
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            // Member order is part of the named events' parameters.
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            if (j.is_discarded()) {
                events.push_back("unreadable: " + line);
                continue;
            }
            const std::string channel = j.value("channel", "");
            if (channel == "named")
                events.push_back("named " + j.value("event", "") + " " + j["params"].dump());
            else
                events.push_back(channel + " " + j.value("category", "") + " " + j.value("action", "") + " " +
                                 j.value("label", ""));
        }
        return events;
    }

    std::filesystem::path dir;
};

TEST_F(AnalyticsScript, BootBattleWinUpgradeAndShopWriteTheirEventsInOrder) {
    std::string err;
    const int code = Play("wait 1\n"
                          "tap startBtn\n"
                          "wait-dialog GameEndDialog 120\n"
                          "wait-scene Scenes/Camp 10\n"
                          "wait 1\n"
                          "tap archerBtn\n"
                          "wait 0.5\n"
                          "tap gemBtn\n"
                          "wait-dialog ShopDialog 2\n"
                          "tap gem_10\n"
                          "wait 0.5\n"
                          "tap ShopDialog/Frame/CloseButton\n"
                          "wait 0.5\n"
                          "tap coinBtn\n"
                          "wait-dialog ShopDialog 2\n"
                          "tap coins_450\n"
                          "wait 0.5\n",
                          err);
    ASSERT_EQ(code, 0) << err;
    const std::vector<std::string> expected{
        "realtime level_enter def L0001:0001",
        "realtime home defend ",
        R"(named level_start {"info":"1@0@0","ext":"L0001_0001"})",
        "realtime level_finish def L0001:0001",
        R"(named level_up {"info":"1@72@1","ext":"L0001_0001@72","level":"1"})",
        R"(named level_clear {"info":"1@72@1","ext":"L0001_0001@1"})",
        "realtime home upgrade_archer 1",
        "realtime sku_click 9.99 success",
        "event buy_gems success 500",
        "realtime shop buycoins 450",
    };
    EXPECT_EQ(Events(), expected);
}

} // namespace

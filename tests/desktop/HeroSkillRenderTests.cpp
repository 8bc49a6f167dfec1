// A hero's skill through the real game and its pictures: the badge under the hero before the cast, and the
// cast's effect on the hero after the tap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/CPlayerPrefs.h"
#include "game/player/PlayerData.h"
#include "game/player/PrefKeys.h"
#include "support/GameProcess.h"

using testsupport::GameDataDir;
using testsupport::RunScript;

namespace {

// Counts the pixels of a PNG inside [x0, x1) x [y0, y1) that match.
int Count(const std::string& png, int x0, int y0, int x1, int y1,
          const std::function<bool(int r, int g, int b)>& match) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded)
        return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
            n += match((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    SDL_FreeSurface(s);
    return n;
}

TEST(HeroSkillRender, SunBlessingLightsUpApolloAndHisBadgeShowsTheCostBeforeTheTap) {
    GameDataDir data;
    // A new player's record: Apollo stands on position 3, right of the middle of the wall.
    PlayerData record;
    record.SetDefaultData();
    std::filesystem::create_directories(data.path());
    std::ofstream(data.path() / "PlayerData.json") << record.ToJson();
    // The first battle's skill guide (which holds the game for the hero on position 1) was seen before.
    {
        const std::string was = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(data.str());
        CPlayerPrefs::SetBool(PrefKeys::ReleaseSkill, true);
        CPlayerPrefs::Save();
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath(was);
    }
    const std::string before = (data.path() / "before.png").string();
    const std::string after = (data.path() / "after.png").string();
    auto run = RunScript(data, "wait-scene Camp 5\nwait 0.5\ntap startBtn\nwait-scene EnemyAttack 5\nwait 9\n"
                               "screenshot " +
                                   before + "\ntap Pos3\nwait 0.3\nscreenshot " + after + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // About Apollo (x 290..365, y 650..745 at 540x960): the sun's gold.
    auto gold = [](int r, int g, int b) { return r > 220 && g > 170 && b < 140; };
    const int goldBefore = Count(before, 290, 650, 365, 745, gold);
    const int goldAfter = Count(after, 290, 650, 365, 745, gold);
    ASSERT_GE(goldBefore, 0);
    EXPECT_GT(goldAfter, goldBefore + 400) << goldBefore << " -> " << goldAfter;

    // Under him on the wall (x 300..355, y 755..810): the badge, its mana pill's blue among the planks.
    auto blue = [](int r, int g, int b) { return b > 180 && r < 140 && b > g; };
    EXPECT_GT(Count(before, 300, 755, 355, 810, blue), 20);
    // Ready before the tap, cooling down after: the dark shade over the icon.
    auto dark = [](int r, int g, int b) { return r + g + b < 90; };
    EXPECT_GT(Count(after, 305, 755, 350, 790, dark), Count(before, 305, 755, 350, 790, dark) + 150);
}

} // namespace

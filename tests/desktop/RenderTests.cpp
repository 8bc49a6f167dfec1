#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "desktop/CommandLine.h"
#include "desktop/Renderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiComponents.h"
#include "support/LogCapture.h"
#include "tests/support/UniqueTempDir.h"

namespace {

using desktop::OffscreenCanvas;
using desktop::Renderer;

constexpr uint32_t kSky = 0xff0000ff; // the camera's background: pure blue

uint32_t Rgb(uint32_t argb) {
    return argb & 0x00ffffff;
}

// A world with a portrait camera tilted 35 degrees down, looking along +z at the ground, and plain white
// squares to put in front of it.
struct Scene {
    Scene() {
        engine::Screen::Reset();
        engine::GameObject* go = world.CreateGameObject("Main Camera");
        go->SetTag(engine::Camera::kMainCameraTag);
        go->transform()->SetPosition({0, 10, -12});
        go->transform()->SetRotation(engine::Quaternion::Euler(35, 0, 0));
        camera = go->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(8);
        camera->SetBackgroundColor({0, 0, 1, 1});
    }
    ~Scene() {
        engine::Image::SetSpriteLookup(nullptr);
        engine::Text::SetMeasurer(nullptr);
    }

    engine::SpriteRenderer* Square(const std::string& name, engine::Vector3 at, engine::Color color,
                                   const std::string& sprite = "ui/white", int order = 0) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(sprite);
        sr->SetSize({1, 1});
        sr->SetColor(color);
        sr->SetSortingOrder(order);
        return sr;
    }

    // Where the camera puts a world point in the output picture (top-left origin).
    std::pair<int, int> Projected(const Renderer& r, engine::Vector3 point) const {
        engine::Vector3 s = camera->WorldToScreenPoint(point);
        Renderer::Viewport v = r.viewport();
        return {static_cast<int>(std::lround(v.offsetX + s.x * v.scale)),
                static_cast<int>(std::lround(v.offsetY + (Renderer::kCanvasHeight - s.y) * v.scale))};
    }

    engine::World world;
    engine::Camera* camera = nullptr;
};

class RenderTest : public ::testing::Test, public Scene {};

TEST_F(RenderTest, SpritesLandWhereTheTiltedCameraProjectsThemAndTheSkyFillsTheRest) {
    struct Case {
        engine::Vector3 at;
        engine::Color color;
        uint32_t rgb;
    };
    const std::vector<Case> cases{
        {{0, 0, 4}, {1, 0, 0, 1}, 0xff0000},
        {{-4, 0, 10}, {0, 1, 0, 1}, 0x00ff00},
        {{3, 1.5f, 1}, {1, 1, 0, 1}, 0xffff00},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        Square("square" + std::to_string(i), cases[i].at, cases[i].color);

    // A square output letterboxes the portrait canvas: the same points, scaled and centred.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{540, 960}, {600, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        OffscreenCanvas canvas(w, h);
        Renderer r(canvas.renderer());
        r.DrawFrame(world);
        EXPECT_EQ(r.stats().sprites, 3);
        for (const Case& c : cases) {
            // The squares' pivots sit at their centres, so the projected point is inside each.
            auto [x, y] = Projected(r, c.at);
            EXPECT_EQ(Rgb(canvas.PixelAt(x, y)), c.rgb) << "at " << x << "," << y;
        }
        // Far from every square: the camera's sky; outside the canvas: the dark bars.
        Renderer::Viewport v = r.viewport();
        EXPECT_EQ(canvas.PixelAt(static_cast<int>(v.offsetX) + 4, static_cast<int>(v.offsetY) + 4), kSky);
        if (w == 600) {
            EXPECT_GT(v.offsetX, 100);
            EXPECT_NE(canvas.PixelAt(2, h / 2), kSky);
            EXPECT_NE(canvas.PixelAt(w - 3, h / 2), kSky);
        }
    }
}

TEST(RenderSorting, HigherLayerThenHigherOrderThenNearerWinsWhereSpritesOverlap) {
    struct Case {
        const char* what;
        int orderA, orderB;
        const char* layerA;
        const char* layerB;
        float zA, zB;
        bool aOnTop;
    };
    const std::vector<Case> cases{
        {"higher order", 5, 0, "Default", "Default", 6, 6, true},
        {"order beats depth", 5, 0, "Default", "Default", 9, 3, true},
        {"same order, nearer wins", 0, 0, "Default", "Default", 3, 9, true},
        {"same order, farther loses", 0, 0, "Default", "Default", 9, 3, false},
        {"later layer beats order", -10, 10, "Effects", "Units", 6, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        // B is created first, so creation order alone would put A on top; the rules must decide.
        auto* b = scene.Square("B", {0, 0, c.zB}, {0, 1, 0, 1}, "ui/white", c.orderB);
        auto* a = scene.Square("A", {0, 0, c.zA}, {1, 0, 0, 1}, "ui/white", c.orderA);
        a->SetSortingLayerName(c.layerA);
        b->SetSortingLayerName(c.layerB);
        // Big enough to overlap whatever their depths.
        a->SetSize({4, 12});
        b->SetSize({4, 12});
        OffscreenCanvas canvas(270, 480);
        Renderer r(canvas.renderer());
        r.DrawFrame(scene.world);
        auto [x, y] = scene.Projected(r, {0, 0, (c.zA + c.zB) / 2});
        EXPECT_EQ(Rgb(canvas.PixelAt(x, y)), c.aOnTop ? 0xff0000u : 0x00ff00u);
    }
}

TEST_F(RenderTest, UnknownSpriteDrawsTheMissingGlyphAndLogsOncePerId) {
    LogCapture log;
    Square("lost", {0, 0, 5}, engine::Color::white(), "no_such_sprite");
    Square("lost too", {3, 0, 5}, engine::Color::white(), "no_such_sprite");
    Square("other", {-3, 0, 5}, engine::Color::white(), "another_missing");
    OffscreenCanvas canvas(270, 480);
    Renderer r(canvas.renderer());
    r.DrawFrame(world);
    r.DrawFrame(world);
    EXPECT_EQ(r.stats().missing, 3);
    EXPECT_EQ(r.missingIds(), (std::set<std::string>{"no_such_sprite", "another_missing"}));
    EXPECT_EQ(log.Count("no_such_sprite"), 1u);
    EXPECT_EQ(log.Count("another_missing"), 1u);
    auto [x, y] = Projected(r, {0, 0, 5});
    EXPECT_NE(canvas.PixelAt(x, y), kSky); // the glyph is drawn there, not nothing
}

TEST_F(RenderTest, SideMaterialsPickTheSideColoursAndHiddenThingsAreNotDrawn) {
    auto* hero = Square("hero", {-2, 0, 5}, engine::Color::white(), "unit_20001");
    hero->SetSharedMaterial(engine::Material::Named("hero"));
    auto* enemy = Square("enemy", {2, 0, 5}, engine::Color::white(), "unit_20001");
    enemy->SetSharedMaterial(engine::Material::Named("enemy"));
    Square("inactive", {0, 0, 8}, engine::Color::white())->gameObject()->SetActive(false);
    Square("disabled", {0, 0, 9}, engine::Color::white())->SetEnabled(false);
    Square("transparent", {0, 0, 10}, {1, 1, 1, 0});
    Square("behind the camera", {0, 20, -40}, engine::Color::white());
    hero->SetSize({3, 3});
    enemy->SetSize({3, 3});
    OffscreenCanvas canvas(540, 960);
    Renderer r(canvas.renderer());
    r.DrawFrame(world);
    EXPECT_EQ(r.stats().sprites, 2);
    // Sum the colour over each figure's box: blue dominates the castle's footman, red the raider's.
    auto tally = [&](engine::Vector3 at) {
        auto [cx, cy] = Projected(r, at + engine::Vector3{0, 1.2f, 0});
        long red = 0, blue = 0;
        for (int y = cy - 30; y < cy + 30; ++y)
            for (int x = cx - 25; x < cx + 25; ++x) {
                uint32_t p = canvas.PixelAt(x, y);
                if (p == kSky)
                    continue;
                red += (p >> 16) & 0xff;
                blue += p & 0xff;
            }
        return std::make_pair(red, blue);
    };
    auto [heroRed, heroBlue] = tally({-2, 0, 5});
    auto [enemyRed, enemyBlue] = tally({2, 0, 5});
    EXPECT_GT(heroBlue, heroRed);
    EXPECT_GT(enemyRed, enemyBlue);
}

// Pixels that are not the sky in a box of the output around a point.
int Covered(const OffscreenCanvas& canvas, std::pair<int, int> at, int halfW, int halfH) {
    int n = 0;
    for (int y = at.second - halfH; y <= at.second + halfH; ++y)
        for (int x = at.first - halfW; x <= at.first + halfW; ++x)
            n += canvas.PixelAt(x, y) != kSky;
    return n;
}

TEST_F(RenderTest, SpritesTurnToTheCameraSoNoneIsDrawnAsASliver) {
    // A 2x2 square turned about the vertical, or a flying 1.2x0.3 projectile whose length points at the
    // camera: each still covers most of its full size on screen. A square lying on the ground keeps its
    // plane, so the tilted camera shortens it.
    struct Case {
        const char* what;
        engine::Quaternion rotation;
        engine::Vector2 size;
        float minShare, maxShare; // of the covered box: size x pixels per unit
    };
    const engine::Vector3 towardCamera =
        (camera->transform()->position() - engine::Vector3{0, 1, 6}).normalized();
    const std::vector<Case> cases{
        {"facing the camera", engine::Quaternion::identity(), {2, 2}, 0.7f, 1.05f},
        {"turned sideways", engine::Quaternion::Euler(0, 90, 0), {2, 2}, 0.7f, 1.05f},
        {"turned away", engine::Quaternion::Euler(0, 200, 0), {2, 2}, 0.7f, 1.05f},
        {"flying at the camera",
         engine::Quaternion::LookRotation(towardCamera) * engine::Quaternion::Euler(0, -90, 0),
         {1.2f, 0.3f},
         0.6f,
         1.3f},
        {"lying on the ground", engine::Quaternion::Euler(90, 0, 0), {2, 2}, 0.45f, 0.7f},
    };
    ASSERT_LT((cases[3].rotation * engine::Vector3::right() - towardCamera).magnitude(), 1e-3f);
    OffscreenCanvas canvas(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        auto* sr = scene.Square("square", {0, 1, 6}, {1, 0, 0, 1});
        sr->SetSize(c.size);
        sr->transform()->SetRotation(c.rotation);
        Renderer r(canvas.renderer());
        r.DrawFrame(scene.world);
        auto [cx, cy] = scene.Projected(r, {0, 1, 6});
        auto [ux, uy] = scene.Projected(r, engine::Vector3{0, 1, 6} + scene.camera->transform()->up());
        const float ppu = std::hypot(static_cast<float>(ux - cx), static_cast<float>(uy - cy));
        const int half = static_cast<int>(std::max(c.size.x, c.size.y) * ppu);
        const float full = c.size.x * c.size.y * ppu * ppu;
        const float share = static_cast<float>(Covered(canvas, {cx, cy}, half, half)) / full;
        EXPECT_GT(share, c.minShare);
        EXPECT_LT(share, c.maxShare);
    }
}

TEST_F(RenderTest, AStandingFigureIsMirroredForTheSideItFaces) {
    // The same figure facing right and facing left: one picture is the other mirrored, and they differ.
    OffscreenCanvas right(270, 480), left(270, 480);
    std::pair<int, int> at;
    for (auto [yaw, canvas] : {std::pair{90.0f, &right}, std::pair{-90.0f, &left}}) {
        Scene scene;
        auto* sr = scene.Square("figure", {0, 0, 6}, engine::Color::white(), "unit_20001");
        sr->SetSize({3, 3});
        sr->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        Renderer r(canvas->renderer());
        r.DrawFrame(scene.world);
        at = scene.Projected(r, {0, 1.5f, 6});
    }
    // Compared column by column (brightness summed down each column), as resampling moves single pixels:
    // mirrored about the figure's centre line, which may fall between pixels (the best of a few shifts).
    auto column = [&](const OffscreenCanvas& c, int x) {
        long sum = 0;
        for (int y = at.second - 40; y <= at.second + 40; ++y) {
            const uint32_t p = c.PixelAt(x, y);
            if (p != kSky)
                sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
        }
        return sum;
    };
    long covered = 0, same = 0, mirrored = -1;
    for (int dx = -40; dx <= 40; ++dx) {
        covered += column(right, at.first + dx);
        same += std::abs(column(right, at.first + dx) - column(left, at.first + dx));
    }
    for (int shift = -2; shift <= 2; ++shift) {
        long err = 0;
        for (int dx = -40; dx <= 40; ++dx)
            err += std::abs(column(right, at.first + dx) - column(left, at.first - dx + shift));
        mirrored = mirrored < 0 ? err : std::min(mirrored, err);
    }
    ASSERT_GT(covered, 0) << "the figure is drawn";
    EXPECT_LT(mirrored * 3, same * 2)
        << "mirrored " << mirrored << ", as drawn " << same << " of " << covered;
    EXPECT_GT(same * 10, covered) << "the two pictures differ";
}

TEST_F(RenderTest, WorldTextAndTheUserInterfaceAreDrawnOnTop) {
    engine::GameObject* label = world.CreateGameObject("reward");
    label->transform()->SetPosition({0, 0, 5});
    auto* text = label->AddComponent<engine::TextMesh>();
    text->SetText("+7");
    text->SetCharacterSize(1.5f);
    text->SetColor({1, 1, 0, 1});

    // A full-width strip of plain colour across the bottom of the canvas, over a sprite.
    Square("under the strip", camera->ScreenToWorldPoint({540, 100, 20}), {1, 0, 0, 1})->SetSize({6, 6});
    engine::GameObject* cgo = world.CreateGameObject("Canvas");
    cgo->AddComponent<engine::Canvas>();
    cgo->AddComponent<engine::CanvasScaler>();
    engine::GameObject* strip = world.CreateGameObject("strip");
    strip->transform()->SetParent(cgo->transform(), false);
    auto* rt = engine::RectTransform::Of(strip);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({0, 200});
    rt->SetAnchoredPosition({0, 0});
    strip->AddComponent<engine::Image>()->SetColor({0, 1, 0, 1});

    OffscreenCanvas canvas(540, 960);
    Renderer r(canvas.renderer());
    r.InstallUiServices();
    world.Step(engine::World::kFixedStep);
    r.DrawFrame(world);
    EXPECT_EQ(r.stats().texts, 1);
    EXPECT_GE(r.stats().uiItems, 1);
    auto [x, y] = Projected(r, {0, 0, 5});
    bool drawn = false;
    for (int dy = -12; dy <= 12 && !drawn; ++dy)
        for (int dx = -20; dx <= 20 && !drawn; ++dx)
            drawn = canvas.PixelAt(x + dx, y + dy) != kSky;
    EXPECT_TRUE(drawn) << "the text's glyphs around its anchor";
    // Canvas (540, 100) is output (270, 910) at half scale: the strip covers the sprite there.
    EXPECT_EQ(Rgb(canvas.PixelAt(270, 910)), 0x00ff00u);
    // Measuring uses the real font: a longer text is wider.
    EXPECT_GT(engine::Text::Measure("Coins not enough", 40, 0).x, engine::Text::Measure("Coins", 40, 0).x);
    EXPECT_FLOAT_EQ(engine::Image::LookupSprite("ui/btn_open")->width, 200);
}

TEST(RenderInput, OutputPixelsMapBackToCanvasPointsWithYUp) {
    OffscreenCanvas canvas(600, 600); // letterboxed: the canvas is 337.5 wide, centred
    Renderer r(canvas.renderer());
    Renderer::Viewport v = r.viewport();
    EXPECT_FLOAT_EQ(v.scale, 600.0f / 1920);
    struct Case {
        float x, y, cx, cy;
    };
    for (const Case& c :
         std::vector<Case>{{300, 300, 540, 960}, {v.offsetX, 0, 0, 1920}, {v.offsetX, 600, 0, 0}}) {
        engine::Vector2 p = r.OutputToCanvas(c.x, c.y);
        EXPECT_NEAR(p.x, c.cx, 0.01f);
        EXPECT_NEAR(p.y, c.cy, 0.01f);
    }
    EXPECT_LT(r.OutputToCanvas(1, 300).x, 0); // in the left bar
}

TEST(RenderCommandLine, WindowSizesAreWidthByHeightWithinLimits) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    for (const Case& c : std::vector<Case>{{"540x960", true, 540, 960},
                                           {"1080X1920", true, 1080, 1920},
                                           {"64x64", true, 64, 64},
                                           {"63x100", false, 0, 0},
                                           {"100x9000", false, 0, 0},
                                           {"540", false, 0, 0},
                                           {"x960", false, 0, 0},
                                           {"540x", false, 0, 0},
                                           {"-5x100", false, 0, 0},
                                           {"12ax100", false, 0, 0}}) {
        int w = 7, h = 7;
        EXPECT_EQ(desktop::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        EXPECT_EQ(w, c.ok ? c.w : 7) << c.text;
        EXPECT_EQ(h, c.ok ? c.h : 7) << c.text;
    }
}

// The game binary itself: the picture file and what a failure prints.
class ScreenshotFlag : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test runs in its own process, so a name from the test's seed and address was the same in
        // two processes started in the same millisecond: they shared one data directory and its lock.
        dir = testsupport::MakeUniqueTempDir("cd-shot-");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Run(const std::string& args) {
        std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + CD_BINARY + " --data-dir " +
                          (dir / "data").string() + " " + args + " >" + (dir / "out.txt").string() + " 2>" +
                          (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
};

TEST_F(ScreenshotFlag, WritesAPngOfTheAskedSizeWithoutADisplay) {
    struct Case {
        std::string args;
        uint32_t w, h;
    };
    // The game from start-up, and a defend battle part way through.
    const std::vector<Case> cases{{"--seed 3 --at 0.5 --window 270x480", 270, 480},
                                  {"--headless --level 1 --seed 3 --at 3", 540, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::remove(dir / "shot.png");
        ASSERT_EQ(Run(c.args + " --screenshot " + (dir / "shot.png").string()), 0) << Read("err.txt");
        std::string png = Read("shot.png");
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        auto be32 = [&](size_t at) {
            return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
                   (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
                   (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
                   static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
        };
        EXPECT_EQ(be32(16), c.w);
        EXPECT_EQ(be32(20), c.h);
    }
}

TEST_F(ScreenshotFlag, ATimePastTheBattlesEndPicturesTheResultWindowWhileItIsUp) {
    // Level 12 with a new player's record (the thunder king cast once at the skill guide) is lost; the same
    // battle played headless says when. Its result window opens about 2 s after the end and stays 4 s.
    ASSERT_EQ(Run("--headless --level 12"), 0) << Read("err.txt");
    const std::string summary = Read("out.txt");
    const size_t at = summary.find("\"seconds\":");
    ASSERT_NE(at, std::string::npos) << summary;
    const double end = std::stod(summary.substr(at + 10));
    std::filesystem::remove_all(dir / "data");
    ASSERT_EQ(
        Run("--level 12 --at " + std::to_string(end + 3) + " --screenshot " + (dir / "result.png").string()),
        0)
        << Read("err.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "result.png"));
    std::filesystem::remove_all(dir / "data");
    EXPECT_EQ(
        Run("--level 12 --at " + std::to_string(end + 14) + " --screenshot " + (dir / "late.png").string()),
        1);
    EXPECT_NE(Read("err.txt").find("result window closed before the asked time"), std::string::npos)
        << Read("err.txt");
}

TEST_F(ScreenshotFlag, TheHudsTitleBandCoversTheEnemiesEnteringBelowIt) {
    // Five seconds into level 12 the first enemies walk in at the spawn line, at the top of the screen.
    const std::string shot = (dir / "title.png").string();
    ASSERT_EQ(Run("--level 12 --at 5 --screenshot " + shot), 0) << Read("err.txt");
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    auto at = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(png->pixels) +
                                                 y * png->pitch)[x];
    };
    // Between the band's labels and buttons only the band shows: its left end, and its strip under the
    // wave bar all the way across.
    const uint32_t band = at(2, 2);
    int other = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < png->w; ++x)
            if ((x < 130 || y >= 70) && at(x, y) != band)
                ++other;
    // The band reaches below the title and the world starts under it.
    const uint32_t below = at(2, 100);
    SDL_FreeSurface(png);
    EXPECT_EQ(other, 0);
    EXPECT_NE(below, band);
}

TEST_F(ScreenshotFlag, AFileThatCannotBeWrittenFailsWithOneClearLine) {
    EXPECT_EQ(Run("--screenshot " + (dir / "no" / "such" / "dir" / "shot.png").string()), 1);
    std::string err = Read("err.txt");
    EXPECT_NE(err.find("cannot write the screenshot"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

} // namespace

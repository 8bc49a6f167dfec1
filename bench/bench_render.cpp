// Frames per second of the software renderer at the default 540x960 window with 300 units on the field
// (each a body and a two-part health bar), the wall, towers and the grass under them.
//
// `bench_render --save-frame=FILE` also writes the measured scene as a PNG, to see what is being timed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/Renderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Each unit brings three sprites (body, bar background, bar fill), so 300 units make 900 of the
// scene's 915; the rest are 8 ground tiles, 3 wall pieces and 4 towers.
constexpr int kUnits = 300;
// Filled by main before the benchmarks run; while it is empty no picture is written.
std::string gSaveFrame;

SpriteRenderer* AddSprite(GameObject* go, const std::string& sprite, Vector2 size, const char* layer,
                          int order) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
    sr->SetSize(size);
    sr->SetSortingLayerName(layer);
    sr->SetSortingOrder(order);
    return sr;
}

GameObject* Child(World& world, GameObject* parent, const std::string& name, Vector3 local) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    return go;
}

// A battlefield seen by the battle camera: tilted 35 degrees, the wall along the bottom.
void BuildBattle(World& world, int units) {
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->transform()->SetRotation(Quaternion::Euler(35, 0, 0));
    // Read after the rotation is set, because the position is worked out from it: the camera backs
    // off 20 units along its own view from the ground point (0, 0, 11), which keeps that point in
    // the middle of the picture.
    const Vector3 forward = cam->transform()->forward();
    cam->transform()->SetPosition(Vector3{0, 0, 11} - forward * 20);
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(9);
    camera->SetBackgroundColor({0.36f, 0.54f, 0.24f, 1});

    // Tiles of 8 x 8 with centres 8 apart meet edge to edge and cover x from -8 to 8 and z from -8
    // to 24, which takes in every unit's position.
    for (int gz = 0; gz < 4; ++gz)
        for (int gx = 0; gx < 2; ++gx) {
            GameObject* g = world.CreateGameObject("ground");
            g->transform()->SetPosition({-4.0f + gx * 8.0f, 0, -4.0f + gz * 8.0f});
            g->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
            AddSprite(g, "ground_grass", {8, 8}, "Background", 0);
        }
    // Pieces 4.2 wide stand 4 apart, so neighbours overlap by 0.2 and leave no gap.
    for (int i = 0; i < 3; ++i) {
        GameObject* wall = world.CreateGameObject("wall");
        wall->transform()->SetPosition({-4.0f + i * 4.0f, 0, 0});
        AddSprite(wall, "wall_lv30", {4.2f, 1.7f}, "Units", 0);
    }
    const char* towers[] = {"tower_cannon", "tower_ice", "tower_fire", "tower_crossbow"};
    for (int i = 0; i < 4; ++i) {
        GameObject* t = world.CreateGameObject("tower");
        t->transform()->SetPosition({-3.6f + i * 2.4f, 0, -1.4f});
        AddSprite(t, towers[i], {1.6f, 2.0f}, "Units", 0);
    }
    const int kinds[] = {20001, 20002, 20004, 20005, 20006, 20007, 20008, 20009, 20010,
                         20011, 20012, 20013, 20014, 20003, 40001, 40004, 30001, 30008};
    // A xorshift generator with a fixed seed, so every run draws the same field. The seed must not
    // be 0, which the shifts would never leave. The top 24 bits fit a float exactly and give a
    // value from 0 up to but not including 1. Adding, removing or reordering a call to next
    // changes all the values drawn after it.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < units; ++i) {
        // The 18 kinds repeat in turn: 300 units make 16 full rounds and 12 more, and as the two
        // hero kinds come last in the list, 32 units are heroes.
        int kind = kinds[i % (sizeof(kinds) / sizeof(kinds[0]))];
        bool hero = kind >= 30000 && kind < 40000;
        GameObject* u = world.CreateGameObject("unit");
        // Heroes stand in one row just in front of the wall and draw no number here; the others
        // spread over z from 2.5 to about 21.5.
        float z = hero ? 0.6f : 2.5f + next() * 19;
        u->transform()->SetPosition({-4.6f + next() * 9.2f, 0, z});
        float size = kind >= 40000 ? 2.2f : kind == 20007 ? 1.9f : 1.35f;
        GameObject* body = Child(world, u, "Body", {});
        auto* sr = AddSprite(body, "unit_" + std::to_string(kind), {size, size}, "Units", 0);
        sr->SetSharedMaterial(Material::Named(hero ? "hero" : "enemy"));
        sr->SetFlipX(next() > 0.5f);
        GameObject* bar = Child(world, u, "BloodStrand", {0, size * 1.05f, 0});
        // Turned as the camera is, so the bar faces the view squarely; the background and fill
        // hang under it and turn with it.
        bar->transform()->SetRotation(cam->transform()->rotation());
        AddSprite(Child(world, bar, "Background", {}), "blood_bg", {1.0f, 0.14f}, "Units", 10);
        float hp = 0.3f + next() * 0.7f;
        // The shift keeps the fill's left end on the background's left end at -0.5 whatever the
        // health. With hp 0.6 the centre moves to -0.2 and the fill runs from -0.5 to 0.1. Order
        // 11 draws it over the background's 10.
        AddSprite(Child(world, bar, "Fill", {-(1 - hp) * 0.5f, 0, 0}), hero ? "blood_self" : "blood_enemy",
                  {hp, 0.12f}, "Units", 11);
    }
}

void BM_RenderFrame_300Units(benchmark::State& state) {
    Log::SetEnabled(false);
    World world;
    BuildBattle(world, kUnits);
    desktop::OffscreenCanvas canvas(540, 960);
    // Declared after the canvas whose renderer it uses, so it is destroyed first.
    desktop::Renderer renderer(canvas.renderer());
    renderer.PreloadArt();
    renderer.DrawFrame(world); // pictures and texts made before timing
    // A failed write is only reported, and the timing still goes ahead.
    if (!gSaveFrame.empty()) {
        std::string error;
        if (!canvas.SavePng(gSaveFrame, error))
            std::cerr << "bench_render: cannot write " << gSaveFrame << ": " << error << "\n";
    }
    for (auto _ : state) {
        renderer.DrawFrame(world);
        benchmark::DoNotOptimize(canvas.PixelAt(270, 480));
    }
    // A rate counter is divided by the measured time, so 120 frames in 2 seconds show as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = renderer.stats().sprites;
}
BENCHMARK(BM_RenderFrame_300Units)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The option is taken out here because the library does not know it and the check for
    // unrecognized arguments below would end the program with status 1.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // 13 is the length of the prefix, so the file name starts right after the equals sign; if
        // the option is repeated, the last one counts.
        if (std::strncmp(argv[i], "--save-frame=", 13) == 0)
            gSaveFrame = argv[i] + 13;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

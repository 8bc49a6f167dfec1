// Cost of making one unit from its template: the tree, its components and fields, references bound and
// creation callbacks run; and of loading (parsing and checking) the template itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

namespace {

namespace fs = std::filesystem;

// Written out as HealthBar.json and pulled in by the unit below through its template path. The
// child name "Fill" and its SpriteRenderer must stay as they are, because the unit's override
// addresses them by name.
const char* kHealthBar = R"({"name": "HealthBar", "position": [0, 1.4, 0],
  "components": [{"type": "SortingGroup", "fields": {"sortingLayerName": "UI"}}],
  "children": [
    {"name": "Bg", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "bar_bg", "size": [1, 0.12]}}]},
    {"name": "Fill", "components": [{"type": "SpriteRenderer",
      "fields": {"sprite": "bar_fill", "color": "#44dd44", "sortingOrder": 1, "size": [1, 0.1]}}]}
  ]})";

// A unit with nested children, several component types and a nested template with one override, so
// that instantiating it exercises all of these together. The "template" value is the content path
// without ".json", and it must match where Content writes the health bar.
const char* kUnit = R"({"name": "Archer", "tag": "Enemy", "layer": 8,
  "components": [{"type": "SortingGroup", "fields": {"sortingLayerName": "Units"}}],
  "children": [
    {"name": "Shadow", "position": [0, 0.01, 0],
     "components": [{"type": "SpriteRenderer", "fields": {"sprite": "shadow", "color": [0, 0, 0, 0.4]}}]},
    {"name": "Body", "components": [{"type": "SpriteRenderer",
      "fields": {"sprite": "archer_body", "material": "enemy", "sortingOrder": 1}}],
     "children": [
       {"name": "Bow", "position": [0.2, 0.5, 0], "components": [{"type": "SpriteRenderer",
         "fields": {"sprite": "bow", "sortingOrder": 2}}]},
       {"name": "BulletPoint", "position": [0.3, 0.6, 0.1]}
     ]},
    {"template": "Prefabs/Bench/HealthBar", "name": "Bar",
     "overrides": [{"path": "Fill", "component": "SpriteRenderer", "fields": {"color": "#dd4444"}}]},
    {"name": "Label", "position": [0, 1.7, 0],
     "components": [{"type": "TextMesh", "fields": {"text": "Lv 12", "characterSize": 0.2, "anchor": "LowerCenter"}}]},
    {"name": "Hit", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false,
      "bursts": [{"count": 8, "lifetime": 0.4, "speed": 2, "color": "#ffcc00"}]}}]},
    {"name": "Range", "active": false, "components": [{"type": "LineRenderer", "fields": {"loop": true,
      "positions": [[1,0,0],[0.7,0,0.7],[0,0,1],[-0.7,0,0.7],[-1,0,0],[-0.7,0,-0.7],[0,0,-1],[0.7,0,-0.7]]}}]}
  ]})";

// Puts both templates on disk for the life of one benchmark and points the engine's content path
// at them.
class Content {
public:
    Content() {
        // The process id in the directory name keeps two runs started at the same time from
        // deleting or overwriting each other's files.
        dir_ = fs::temp_directory_path() / ("cd-bench-template-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Prefabs/Bench");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir_ / "Prefabs/Bench/HealthBar.json") << kHealthBar;
        std::ofstream(dir_ / "Prefabs/Bench/Unit.json") << kUnit;
        engine::Application::SetContentPath(dir_.string());
        engine::Log::SetEnabled(false);
    }
    ~Content() {
        // With an error code the removal cannot throw, which matters inside a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

void BM_InstantiateUnit(benchmark::State& state) {
    // Declared first and so destroyed last: the files outlive the world and the loaded template.
    Content content;
    engine::World world;
    auto unit = engine::Template::Load("Prefabs/Bench/Unit");
    if (!unit) {
        state.SkipWithError(engine::Template::LastError().c_str());
        return;
    }
    for (auto _ : state) {
        engine::GameObject* go = unit->Instantiate();
        benchmark::DoNotOptimize(go);
        // Destruction is kept out of the measured time, yet it has to happen in each round, or the
        // world would grow with the iteration count.
        state.PauseTiming();
        world.DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(unit->objectCount());
}
BENCHMARK(BM_InstantiateUnit)->Unit(benchmark::kMicrosecond);

void BM_LoadUnitTemplate(benchmark::State& state) {
    Content content;
    for (auto _ : state) {
        // Emptied inside the timed part, so the cost of clearing counts towards the result as
        // well.
        engine::Template::ClearCache();
        auto unit = engine::Template::Load("Prefabs/Bench/Unit");
        benchmark::DoNotOptimize(unit);
    }
}
BENCHMARK(BM_LoadUnitTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

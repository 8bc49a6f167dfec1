// Cost of one frame of the tween phase with 10 000 running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr float kStep = 1.0f / 60.0f;

// Endless yoyo moves on separate objects: every frame writes 10 000 transforms.
void BM_TweenFrame_Moves(benchmark::State& state) {
    Log::SetEnabled(false);
    World world;
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        Tween::Move(t, Vector3{static_cast<float>(i % 100), 5, 0}, 0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& m = TweenManager::Instance();
    for (auto _ : state)
        m.Update(kStep, kStep);
    state.counters["tweens"] = static_cast<double>(m.ActiveCount());
}
BENCHMARK(BM_TweenFrame_Moves)->Unit(benchmark::kMillisecond);

// Value tweens through getters and setters, as counters and fills use them.
void BM_TweenFrame_Values(benchmark::State& state) {
    Log::SetEnabled(false);
    World world;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Restart);
    }
    TweenManager& m = TweenManager::Instance();
    for (auto _ : state)
        m.Update(kStep, kStep);
    benchmark::DoNotOptimize(values.data());
    state.counters["tweens"] = static_cast<double>(m.ActiveCount());
}
BENCHMARK(BM_TweenFrame_Values)->Unit(benchmark::kMillisecond);

// Looping sequences of two tweens and a callback: 5 000 sequences, 10 000 tweens in all.
void BM_TweenFrame_Sequences(benchmark::State& state) {
    Log::SetEnabled(false);
    World world;
    int calls = 0;
    for (int i = 0; i < kTweens / 2; ++i) {
        Transform* t = GameObject::Create("coin")->transform();
        Sequence::Create()
            .Append(Tween::LocalMove(t, Vector3{1, 1, 0}, 0.3f))
            .Join(Tween::Scale(t, 0.45f, 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
    }
    TweenManager& m = TweenManager::Instance();
    for (auto _ : state)
        m.Update(kStep, kStep);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenFrame_Sequences)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

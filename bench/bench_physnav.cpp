// Costs of the battle's engine services: the navigation crowd and physics queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct Lcg {
    uint32_t s = 2024;
    float Next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

// A 60 x 60 battlefield with a few buildings on it.
void BuildBattlefield() {
    NavMeshGeometry g;
    g.AddRectangle({0, 0, 0}, 60, 60);
    g.AddObstacle({0, 1, 20}, {40, 2, 3});
    g.AddObstacle({-15, 1, 0}, {4, 2, 4});
    g.AddObstacle({15, 1, -5}, {4, 2, 4}, Quaternion::Euler(0, 30, 0));
    NavMesh::Build(g);
}

// 500 agents in 25 groups, each group chasing its own target that moves around the field; every agent sets
// its destination every frame, as units do while walking to a moving enemy. Arg 1 uses the cheap crowd.
void BM_Crowd500MovingTargets(benchmark::State& state) {
    Log::SetEnabled(false);
    NavMesh::SetCrowdSettings(state.range(0) ? NavCrowdSettings::Cheap() : NavCrowdSettings::Fine());
    World world;
    BuildBattlefield();
    Lcg rnd;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("unit");
        go->transform()->SetPosition({rnd.Next(-28, 28), 0, rnd.Next(-28, 10)});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetRadius(0.35f);
        a->SetSpeed(rnd.Next(1.5f, 3.5f));
        a->SetStoppingDistance(1.0f);
        agents.push_back(a);
    }
    world.Step(World::kFixedStep);
    double t = 0;
    auto targetOf = [&](int group) {
        float phase = static_cast<float>(group) * 0.7f;
        float r = 6.0f + static_cast<float>(group % 5) * 4.0f;
        return Vector3{r * std::cos(static_cast<float>(t) * 0.3f + phase), 0,
                       -5 + r * 0.6f * std::sin(static_cast<float>(t) * 0.3f + phase)};
    };
    // Let the crowd settle into its chase before measuring.
    for (int f = 0; f < 120; ++f, t += World::kFixedStep) {
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(targetOf(static_cast<int>(i % 25)));
        world.Step(World::kFixedStep);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(targetOf(static_cast<int>(i % 25)));
        world.Step(World::kFixedStep);
        t += World::kFixedStep;
    }
    state.SetLabel(state.range(0) ? "cheap crowd, ms per frame" : "default crowd, ms per frame");
    NavMesh::SetCrowdSettings({});
}
BENCHMARK(BM_Crowd500MovingTargets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 500 colliders of every kind over the field, and 1 000 rays through random screen points of the tilted
// battle camera.
void BM_Raycast1000Against500(benchmark::State& state) {
    Log::SetEnabled(false);
    World world;
    Lcg rnd;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("c");
        go->transform()->SetPosition({rnd.Next(-28, 28), rnd.Next(0, 1), rnd.Next(-28, 28)});
        switch (i % 3) {
        case 0:
            go->AddComponent<BoxCollider>()->SetSize({rnd.Next(0.5f, 3), 1, rnd.Next(0.5f, 3)});
            break;
        case 1:
            go->AddComponent<SphereCollider>();
            break;
        default:
            go->AddComponent<CapsuleCollider>();
        }
    }
    GameObject* cg = GameObject::Create("Main Camera");
    cg->transform()->SetPosition({0, 20, -30});
    cg->transform()->SetRotation(Quaternion::Euler(35, 0, 0));
    auto* cam = cg->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(16);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back(cam->ViewportPointToRay({rnd.Next(0, 1), rnd.Next(0, 1), 0}));
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel("1000 rays per iteration");
}
BENCHMARK(BM_Raycast1000Against500)->Unit(benchmark::kMillisecond);

// Trigger detection over 500 colliders, 100 of them moving triggers, once per frame.
void BM_Triggers500(benchmark::State& state) {
    Log::SetEnabled(false);
    World world;
    Lcg rnd;
    std::vector<Transform*> movers;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("c");
        go->transform()->SetPosition({rnd.Next(-28, 28), 0, rnd.Next(-28, 28)});
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(0.4f);
        if (i % 5 == 0) {
            s->SetIsTrigger(true);
            movers.push_back(go->transform());
        }
    }
    for (auto _ : state) {
        for (Transform* t : movers)
            t->Translate({0.05f, 0, 0});
        world.Step(World::kFixedStep);
    }
    state.SetLabel("ms per frame");
}
BENCHMARK(BM_Triggers500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

/*
 * Drives navigation agents through a simulated world over small generated meshes and checks mesh
 * building, path planning, walking, stopping and crowd behaviour. The usual course is to build a
 * field, create an agent, step once so that it joins the crowd, set a destination, run the world
 * and measure where the agent ended up. Time advances only by the steps a test makes, so the
 * distances do not hang on the speed of the machine. Time scale and crowd settings are shared
 * beyond one world, which is why the fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationScene.h"

using namespace engine;

namespace {

// Leaves height out, because an agent takes its height from the mesh, which may differ a little
// from the ground that was given.
float Flat(Vector3 a, Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

class NavTest : public ::testing::Test {
protected:
    // Both settings are static; a test that ends with the time scale at 0 would otherwise freeze
    // the agents of the next one.
    void TearDown() override {
        Time::SetTimeScale(1);
        NavMesh::SetCrowdSettings({});
    }
    // A 20 x 20 field around the origin at the given height.
    void BuildField(float y = 0, std::vector<NavMeshObstacleBox> obstacles = {}) {
        NavMeshGeometry g;
        g.AddRectangle({0, y, 0}, 20, 20);
        g.obstacles = std::move(obstacles);
        std::string error;
        // A failed assertion here leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(NavMesh::Build(g, {}, &error)) << error;
    }
    NavMeshAgent* Agent(Vector3 pos, const char* name = "agent") {
        GameObject* go = GameObject::Create(name);
        // The position is set before the agent is added, so the agent starts out from there.
        go->transform()->SetPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }
    // Steps until the agent has no path left or the time runs out.
    void WalkUntilArrived(NavMeshAgent* a, double maxSeconds = 20) {
        // Running out of time is not reported, so callers check the position or the path
        // afterwards.
        for (double t = 0; t < maxSeconds && a->hasPath(); t += World::kFixedStep)
            world.Step(World::kFixedStep);
    }
    // GoogleTest makes a new fixture object for each test, so each one starts with an empty world.
    World world;
};

} // namespace

TEST_F(NavTest, BadBuildInputIsRefusedWithAReasonAndKeepsTheOldMesh) {
    std::string error;
    EXPECT_FALSE(NavMesh::Build(NavMeshGeometry{}, {}, &error));
    EXPECT_NE(error.find("no ground"), std::string::npos) << error;
    EXPECT_FALSE(NavMesh::IsBuilt());

    BuildField();
    NavMeshGeometry wall; // a vertical face: nothing to stand on
    // All four corners have z 0, so the face stands upright.
    wall.AddQuad({0, 0, 0}, {0, 5, 0}, {5, 5, 0}, {5, 0, 0});
    EXPECT_FALSE(NavMesh::Build(wall, {}, &error));
    EXPECT_NE(error.find("walkable"), std::string::npos) << error;
    NavMeshGeometry broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 points past the two vertices above.
    broken.triangles = {0, 1, 2};
    EXPECT_FALSE(NavMesh::Build(broken, {}, &error));
    NavMeshBuildSettings tiny;
    // The triangle below is 1000 wide, which at this cell size means ten million cells along one
    // side.
    tiny.cellSize = 0.0001f;
    EXPECT_FALSE(NavMesh::Build(
        NavMeshGeometry{{{-500, 0, -500}, {500, 0, -500}, {0, 0, 500}}, {0, 1, 2}, {}}, tiny, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 1)) << "the field built first is still there";
}

TEST_F(NavTest, AgentWalksToItsDestinationAndStops) {
    BuildField(1.0f);
    // The agent starts at height 0 while the field lies at 1, so the first step has to lift it
    // onto the mesh.
    NavMeshAgent* a = Agent({-6, 0, -6});
    world.Step(World::kFixedStep);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 1.0f, 0.15f) << "placed on the mesh, height from the mesh";
    ASSERT_TRUE(a->SetDestination({5, 1, 4}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    // Nothing is in the way, so the path is the straight line: 11 by 10, about 14.9.
    EXPECT_NEAR(a->remainingDistance(), Flat({-6, 0, -6}, {5, 0, 4}), 0.2f);
    // Under way by the crowd's next step.
    world.RunFor(1.0 / NavCrowdSettings{}.stepsPerSecond);
    EXPECT_GT(a->velocity().magnitude(), 0.0f);

    WalkUntilArrived(a);
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(Flat(a->transform()->position(), {5, 1, 4}), 0.1f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    // The path is dropped on arrival, but the destination can still be read.
    EXPECT_EQ(a->destination(), Vector3(5, 1, 4));
    Vector3 rest = a->transform()->position();
    world.RunFor(1.0);
    EXPECT_LT(Flat(a->transform()->position(), rest), 0.01f) << "stays once arrived";
    EXPECT_LT(a->velocity().magnitude(), 0.01f);
}

TEST_F(NavTest, AWalkerMovesEvenlyOnEveryFrameWhateverTheCrowdsRate) {
    // The crowd may steer less often than the frames come; the walker must still move on every frame by
    // about the same distance, not stand still on one frame and jump on the next.
    const struct {
        const char* name;
        int stepsPerSecond;
    } cases[] = {{"every frame", 0}, {"30 a second", 30}, {"20 a second", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mesh and the agent of a round live in its own world and go with it, so no round
        // walks on what another left behind.
        World caseWorld;
        BuildField();
        NavCrowdSettings settings;
        settings.stepsPerSecond = c.stepsPerSecond;
        NavMesh::SetCrowdSettings(settings);
        NavMeshAgent* a = Agent({-8, 0, 0});
        a->SetSpeed(2);
        caseWorld.Step(World::kFixedStep);
        ASSERT_TRUE(a->SetDestination({8, 0, 0}));
        caseWorld.RunFor(1.0); // up to full speed
        // Start values beyond what a frame can give, so the first frame sets both.
        float least = 1e9f, most = 0;
        Vector3 last = a->transform()->position();
        for (int frame = 0; frame < 12; ++frame) {
            caseWorld.Step(World::kFixedStep);
            const float moved = Flat(a->transform()->position(), last);
            last = a->transform()->position();
            least = std::min(least, moved);
            most = std::max(most, moved);
        }
        // The longest move has to match one frame at speed 2. A walker that moved only on crowd
        // steps would show a least of 0 on the frames between them.
        EXPECT_NEAR(most, 2.0f * World::kFixedStep, 0.01f);
        EXPECT_GT(least, 0.8f * most);
    }
}

TEST_F(NavTest, StoppingDistanceAndSpeedAreHonoured) {
    BuildField();
    NavMeshAgent* a = Agent({-8, 0, 0});
    a->SetSpeed(2);
    a->SetStoppingDistance(2);
    world.Step(World::kFixedStep);
    a->SetDestination({8, 0, 0});
    // At speed 2 this covers at most 4 of the 14 units to the stopping point, so the agent is
    // still at full pace when measured.
    world.RunFor(2.0);
    float speed = a->velocity().magnitude();
    EXPECT_LE(speed, 2.0f + 1e-3f);
    EXPECT_GT(speed, 1.5f);
    WalkUntilArrived(a);
    float left = Flat(a->transform()->position(), {8, 0, 0});
    EXPECT_LE(left, 2.05f);
    EXPECT_GT(left, 1.5f) << "stops at the stopping distance, not at the point";
}

TEST_F(NavTest, StoppedAgentHoldsItsPlaceAndResumes) {
    BuildField();
    NavMeshAgent* a = Agent({-8, 0, 0});
    world.Step(World::kFixedStep);
    a->SetDestination({8, 0, 0});
    world.RunFor(1.0);
    a->SetIsStopped(true);
    // Clearing the velocity takes away the braking distance, so the hold can be checked from this
    // very moment.
    a->SetVelocity({});
    Vector3 held = a->transform()->position();
    world.RunFor(2.0);
    EXPECT_LT(Flat(a->transform()->position(), held), 1e-3f);
    EXPECT_TRUE(a->hasPath()) << "stopping keeps the path";

    // No new destination is set: the agent has to go on along the path it kept.
    a->SetIsStopped(false);
    WalkUntilArrived(a);
    EXPECT_LT(Flat(a->transform()->position(), {8, 0, 0}), 0.1f);

    // Stopped without zeroing the velocity: it slows down at its acceleration, then holds.
    a->SetDestination({-8, 0, 0});
    world.RunFor(1.0);
    a->SetIsStopped(true);
    world.RunFor(1.0);
    Vector3 rest = a->transform()->position();
    world.RunFor(1.0);
    EXPECT_LT(Flat(a->transform()->position(), rest), 1e-3f);
    // Still well short of the goal, which shows that stopping ended the walk and not arrival.
    EXPECT_GT(Flat(rest, {-8, 0, 0}), 1.0f);

    // A destination set while stopped is planned but not walked until resumed.
    a->SetDestination({0, 0, 8});
    world.RunFor(0.5);
    EXPECT_LT(Flat(a->transform()->position(), rest), 1e-3f);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
}

TEST_F(NavTest, PausedTimeFreezesAgents) {
    BuildField();
    NavMeshAgent* a = Agent({-8, 0, 0});
    world.Step(World::kFixedStep);
    a->SetDestination({8, 0, 0});
    world.RunFor(0.5);
    // The steps below still pass a full time step, so it is the scale alone that must hold the
    // agent, and exactly.
    Time::SetTimeScale(0);
    Vector3 p = a->transform()->position();
    for (int i = 0; i < 30; ++i)
        world.Step(World::kFixedStep);
    EXPECT_EQ(a->transform()->position(), p);
}

TEST_F(NavTest, ABuildOfGroundBuiltBeforeGivesTheSameMeshAndAnyChangeGivesItsOwn) {
    // Builds are kept per ground and settings: a wall moved, added or removed must never bring back the
    // mesh of another ground, and the ground built again must give the same paths.
    auto corners = [](std::vector<NavMeshObstacleBox> obstacles, NavMeshBuildSettings settings = {}) {
        NavMeshGeometry g;
        g.AddRectangle({0, 0, 0}, 20, 20);
        g.obstacles = std::move(obstacles);
        std::string error;
        EXPECT_TRUE(NavMesh::Build(g, settings, &error)) << error;
        NavMeshPath path;
        EXPECT_TRUE(NavMesh::CalculatePath({-4, 0, -5}, {-4, 0, 5}, path));
        return path.corners;
    };
    // 16 wide around x -2 spans -10 to 6, which leaves a gap of 4 to the field's edge at 10. The
    // other wall is its mirror image, with the gap on the left.
    const NavMeshObstacleBox gapRight{{-2, 1, 0}, {16, 2, 1}, {}};
    const NavMeshObstacleBox gapLeft{{2, 1, 0}, {16, 2, 1}, {}};
    const auto open = corners({});
    const auto right = corners({gapRight});
    const auto left = corners({gapLeft});
    NavMeshBuildSettings wide; // too wide for the gap by the wall's end
    // A radius of 2.1 needs 4.2 to pass, more than the gap of 4. The way is closed, yet a partial
    // path is still found.
    wide.agentRadius = 2.1f;
    const auto rightWide = corners({gapRight}, wide);
    // A straight path has just its start and its end.
    EXPECT_EQ(open.size(), 2u) << "nothing in the way";
    ASSERT_GE(right.size(), 3u);
    ASSERT_GE(left.size(), 3u);
    // Corner 0 is the start, so corner 1 is the first turn.
    EXPECT_GT(right[1].x, 6) << "around the right end";
    EXPECT_LT(left[1].x, -6) << "around the left end";
    EXPECT_NE(rightWide, right) << "the settings are part of what was built";
    // The second round asks for each mesh after a different one has taken its place, so returning
    // merely the latest build would fail.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(corners({gapRight}, wide), rightWide);
        EXPECT_EQ(corners({gapRight}), right);
        EXPECT_EQ(corners({}), open);
        EXPECT_EQ(corners({gapLeft}), left);
    }
}

TEST_F(NavTest, PathsGoAroundObstaclesAndUnreachablePointsArePartial) {
    // A wall across the field with a gap at its far end.
    BuildField(0, {{{-2, 1, 0}, {16, 2, 1}, {}}});
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -5}, {-4, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u) << "the straight line is blocked";
    // Having three corners does not show which way the path went; a corner beyond x 6 does, as the
    // wall ends there.
    bool aroundTheEnd = false;
    for (Vector3 c : path.corners)
        aroundTheEnd = aroundTheEnd || c.x > 6;
    EXPECT_TRUE(aroundTheEnd);

    NavMeshAgent* a = Agent({-4, 0, -5});
    world.Step(World::kFixedStep);
    ASSERT_TRUE(a->SetDestination({-4, 0, 5}));
    // The way round is about 22 long instead of 10, so the walk gets more time.
    WalkUntilArrived(a, 30);
    EXPECT_LT(Flat(a->transform()->position(), {-4, 0, 5}), 0.1f);

    // Inside the wall: the nearest reachable point is at its edge.
    ASSERT_TRUE(a->CalculatePath({-4, 1, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(a->IsPathPartial({-4, 1, 0}));
    EXPECT_FALSE(a->IsPathPartial({5, 0, 5}));
    EXPECT_FALSE(a->IsPathPartial({60, 0, 60})) << "no path at all is not a partial one";
    // Far from any ground: no path at all.
    EXPECT_FALSE(a->CalculatePath({60, 0, 60}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(a->SetDestination({60, 0, 60}));
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavTest, TargetOnAnotherIslandGivesAPartialPathToTheNearestEdge) {
    NavMeshGeometry g;
    // The squares span x -10 to -2 and 2 to 10, with nothing to walk on in between.
    g.AddRectangle({-6, 0, 0}, 8, 8);
    g.AddRectangle({6, 0, 0}, 8, 8);
    ASSERT_TRUE(NavMesh::Build(g));
    NavMeshAgent* a = Agent({-8, 0, 0});
    world.Step(World::kFixedStep);
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    WalkUntilArrived(a);
    Vector3 p = a->transform()->position();
    // The island ends at x -2; the mesh keeps the agent's radius (0.5) from the edge, give or take the
    // simplification of the outline.
    EXPECT_GT(p.x, -3.2f) << "walked to the island's edge facing the target";
    EXPECT_LT(p.x, -2.2f);
    // The status outlives the walk, so a caller can still tell that the agent stopped short of its
    // target.
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavTest, AgentsJoinAndLeaveTheCrowdWithTheirObjects) {
    BuildField();
    NavigationScene& scene = NavigationScene::For(&world);
    NavMeshAgent* a = Agent({0, 0, 0});
    NavMeshAgent* b = Agent({2, 0, 0});
    world.Step(World::kFixedStep);
    EXPECT_EQ(scene.agentCount(), 2u);
    // Switching an agent or its object off or on changes the count at once, whereas the destroyed
    // ones are checked only after a step.
    a->SetEnabled(false);
    EXPECT_EQ(scene.agentCount(), 1u);
    EXPECT_FALSE(a->isOnNavMesh());
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    b->gameObject()->SetActive(false);
    EXPECT_EQ(scene.agentCount(), 1u);
    b->gameObject()->SetActive(true);
    // The plain pointer cannot show that its agent is gone; the Ref turns false.
    Ref<NavMeshAgent> ref(a);
    world.Destroy(a->gameObject());
    world.Step(World::kFixedStep);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.agentCount(), 1u);
    // Destroys the component and not its object, unlike the case before. The pointer must not be
    // used after this.
    world.Destroy(b);
    world.Step(World::kFixedStep);
    EXPECT_EQ(scene.agentCount(), 0u) << "removing only the component removes the agent too";
}

TEST_F(NavTest, AgentCreatedBeforeTheMeshIsPlacedWhenItIsBuilt) {
    NavMeshAgent* a = Agent({3, 0, 3});
    // The call returns false, yet the wish is remembered and taken up once there is a mesh.
    EXPECT_FALSE(a->SetDestination({-3, 0, -3})) << "nothing to stand on yet";
    world.Step(World::kFixedStep);
    EXPECT_FALSE(a->isOnNavMesh());
    BuildField();
    // No step comes between the build and this check: building places the waiting agents itself.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->hasPath()) << "the early destination is taken up";
    WalkUntilArrived(a);
    EXPECT_LT(Flat(a->transform()->position(), {-3, 0, -3}), 0.1f);

    // Rebuilding keeps agents on the new mesh with their destinations.
    a->SetDestination({6, 0, 6});
    world.RunFor(0.5);
    // The agent is in mid-walk here, so its path on the replaced mesh has to be planned anew.
    BuildField();
    EXPECT_TRUE(a->hasPath());
    WalkUntilArrived(a);
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 6}), 0.1f);
    NavMesh::Clear();
    EXPECT_FALSE(a->isOnNavMesh());
}

TEST_F(NavTest, MovingTheTransformByHandOrWarpMovesTheAgent) {
    BuildField();
    NavMeshAgent* a = Agent({-8, 0, -8});
    world.Step(World::kFixedStep);
    a->SetDestination({8, 0, 8});
    world.RunFor(0.5);
    // The agent is walking, so the crowd has its own idea of where it is; the position set by hand
    // must win.
    a->transform()->SetPosition({6, 0, 6});
    world.Step(World::kFixedStep);
    // The margin leaves room for the distance walked on within the same step.
    EXPECT_LT(Flat(a->transform()->position(), {6, 0, 6}), 0.2f) << "picked up from its new place";
    WalkUntilArrived(a);
    EXPECT_LT(Flat(a->transform()->position(), {8, 0, 8}), 0.1f);
    // No step follows, so the warp has to move the transform by itself.
    EXPECT_TRUE(a->Warp({-5, 0, 5}));
    EXPECT_LT(Flat(a->transform()->position(), {-5, 0, 5}), 1e-3f);
    EXPECT_FALSE(a->Warp({100, 0, 100})) << "no mesh there";
}

TEST_F(NavTest, FollowingAMovingTargetKeepsUp) {
    BuildField();
    NavMeshAgent* a = Agent({-8, 0, -8});
    a->SetStoppingDistance(0.5f);
    world.Step(World::kFixedStep);
    // The target circles slower than the agent walks; the agent ends up close behind it.
    Vector3 target;
    for (int frame = 0; frame < 600; ++frame) {
        float t = frame * World::kFixedStep;
        // A circle of radius 5 at 0.4 radians a second moves the target at 2 units a second.
        target = {5 * std::cos(t * 0.4f), 0, 5 * std::sin(t * 0.4f)};
        // The destination changes on each frame, and planning again this often must not keep the
        // agent from getting up to speed.
        a->SetDestination(target);
        world.Step(World::kFixedStep);
    }
    // The limit is the stopping distance of 0.5 plus 1 for trailing behind.
    EXPECT_LT(Flat(a->transform()->position(), target), 1.5f);
}

TEST_F(NavTest, HundredsOfAgentsReachTheirPlacesWithoutOverlapping) {
    // The cheap preset, and the default one, which a crowd this big switches to walking without avoidance
    // sampling and steering at the big crowd's lower rate: both must still get everyone through without
    // overlaps.
    const struct {
        const char* name;
        NavCrowdSettings settings;
    } cases[] = {{"cheap", NavCrowdSettings::Cheap()}, {"default", NavCrowdSettings{}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        BuildField();
        NavMesh::SetCrowdSettings(c.settings);
        std::vector<NavMeshAgent*> agents;
        std::vector<Vector3> goals;
        // Two blocks of agents swap sides, crossing in the middle.
        for (int i = 0; i < 240; ++i) {
            // 240 agents make 12 rows of 20. Rows 0 to 5 start at x -8.5 to -4.5 and rows 6 to 11
            // at 3.5 to 7.5.
            int row = i / 20, col = i % 20;
            bool left = row < 6;
            float x = -8.5f + (row % 6) * 0.8f + (left ? 0 : 12.0f);
            float z = -8.5f + col * 0.9f;
            NavMeshAgent* a = Agent({x, 0, z});
            a->SetRadius(0.3f);
            agents.push_back(a);
            // A shift by 12 puts each goal on a starting place of the other block: agent 0 goes
            // from x -8.5 to 3.5 and agent 120 the other way.
            goals.push_back({x + (left ? 12.0f : -12.0f), 0, z});
        }
        caseWorld.Step(World::kFixedStep);
        for (size_t i = 0; i < agents.size(); ++i)
            ASSERT_TRUE(agents[i]->SetDestination(goals[i])) << i;
        caseWorld.RunFor(25.0);
        int near = 0;
        for (size_t i = 0; i < agents.size(); ++i)
            near += Flat(agents[i]->transform()->position(), goals[i]) < 1.0f;
        // 228 of 240 is 95 percent; the rest may still be pushed off their places by neighbours.
        EXPECT_GE(near, 228) << "nearly all reached their places";
        // Two radii of 0.3 touch at 0.6, so a distance under 0.5 means bodies pressed into each
        // other by more than 0.1. Starting j at i + 1 looks at each pair once.
        int overlaps = 0;
        for (size_t i = 0; i < agents.size(); ++i)
            for (size_t j = i + 1; j < agents.size(); ++j)
                overlaps +=
                    Flat(agents[i]->transform()->position(), agents[j]->transform()->position()) < 0.5f;
        EXPECT_EQ(overlaps, 0);
    }
}

TEST_F(NavTest, SurfaceBuildsFromItsGroundAndObstaclesAndRemovesItsMesh) {
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({0, 1, 0});
    // 30 is wider than the ground's 20, so there is no way round the wall.
    wall->AddComponent<NavMeshObstacle>()->SetSize({30, 2, 2});
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, 0, 0});
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->AddGroundRectangle({0, 0, 0}, 20, 20);
    EXPECT_FALSE(NavMesh::IsBuilt()) << "builds when it starts";
    // The surface starts within this step and collects the wall, which already exists by then.
    world.Step(World::kFixedStep);
    ASSERT_TRUE(NavMesh::IsBuilt());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "the wall splits the ground in two";
    // Disabling takes the mesh away at once, without a step.
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::IsBuilt());
}

TEST_F(NavTest, IdleAgentsArePushedApartAndWalkAgainWhenSent) {
    // The box spans x -3 to 3 and z 2.5 to 3.5, across the straight line that the third agent
    // takes at the end.
    BuildField(0, {{{0, 0, 3}, {6, 1, 1}, {}}});
    // Two agents placed inside each other, with nowhere to go: only collisions move them.
    NavMeshAgent* a = Agent({-3, 0, -3}, "a");
    NavMeshAgent* b = Agent({-2.8f, 0, -3}, "b");
    // One that walks to a place and stands there.
    NavMeshAgent* c = Agent({4, 0, -5}, "c");
    world.Step(World::kFixedStep);
    ASSERT_TRUE(c->SetDestination({4, 0, -2}));
    WalkUntilArrived(c);
    ASSERT_FALSE(c->hasPath());
    const Vector3 standing = c->transform()->position();
    world.RunFor(1.0);
    // Exact equality on purpose: an agent at rest must not even tremble.
    EXPECT_EQ(c->transform()->position(), standing) << "an agent at its target keeps still";
    // Radii of 0.5 would put them 1.0 apart; 0.9 leaves some slack.
    EXPECT_GE(Flat(a->transform()->position(), b->transform()->position()), 0.9f);

    // Sent on again, it walks round the obstacle with its full steering back.
    ASSERT_TRUE(c->SetDestination({0, 0, 6}));
    WalkUntilArrived(c);
    EXPECT_LT(Flat(c->transform()->position(), {0, 0, 6}), 0.3f);
}

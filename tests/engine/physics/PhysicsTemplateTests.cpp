/*
 * Writes prefabs as JSON into a test content directory, instantiates them in a World and reads the
 * fields back through the components' getters. The first test covers a whole tree, with components
 * on the root and on its children; the second shows that one bad enum name makes the whole
 * instantiation fail.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/template/ContentDir.h"
#include "engine/template/Instantiate.h"
#include "engine/template/Template.h"

using namespace engine;

TEST(PhysicsTemplates, CollidersAgentsAndCamerasTakeTheirFieldsFromTemplates) {
    testing_content::ContentDir content;
    World world;
    // The box's three sizes differ, so swapped axes would show. The avoidance type is an enum
    // given by name; an unknown name would make Instantiate return null, as the next test shows.
    content.Write("Prefabs/Soldier", R"({"name": "Soldier", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "direction": 1,
                                               "center": [0, 0.9, 0], "isTrigger": true}},
        {"type": "NavMeshAgent", "fields": {"speed": 2.5, "radius": 0.3, "stoppingDistance": 0.2,
                                            "obstacleAvoidanceType": "NoObstacleAvoidance"}}],
      "children": [{"name": "Box", "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 3]}}]},
                   {"name": "Eye", "components": [{"type": "Camera", "fields": {"orthographic": true,
                                                                             "orthographicSize": 9.5}}]}]})");
    GameObject* soldier = Instantiate("Prefabs/Soldier");
    ASSERT_NE(soldier, nullptr) << Template::LastError();
    auto* capsule = soldier->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.4f);
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(capsule->center(), Vector3(0, 0.9f, 0));
    auto* agent = soldier->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), 2.5f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 0.2f);
    // The box and the camera sit on child objects, so these lookups have to go down the hierarchy
    // from the root.
    EXPECT_EQ(soldier->GetComponentInChildren<BoxCollider>()->size(), Vector3(2, 1, 3));
    auto* camera = soldier->GetComponentInChildren<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 9.5f);
}

TEST(PhysicsTemplates, UnknownAvoidanceNameIsReportedWithItsField) {
    testing_content::ContentDir content;
    World world;
    content.Write("Prefabs/Bad", R"({"name": "Bad", "components": [
        {"type": "NavMeshAgent", "fields": {"obstacleAvoidanceType": "Sideways"}}]})");
    EXPECT_EQ(Instantiate("Prefabs/Bad"), nullptr);
    // The message has to name the field at fault, since a null result alone does not tell the
    // author of a prefab where to look.
    EXPECT_NE(Template::LastError().find("obstacleAvoidanceType"), std::string::npos)
        << Template::LastError();
}

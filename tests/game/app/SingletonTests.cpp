/*
 * Checks two ways to have one instance per class: a plain object made on first access, and a
 * behaviour on a game object. The second follows the life of its object: a live one is taken,
 * otherwise one is made, so its tests each build their own world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/app/ClassSingleton.h"
#include "game/app/MonoSingleton.h"

namespace {

class CounterManager : public ClassSingleton<CounterManager> {
public:
    int value = 0;
};

class SoundBox : public MonoSingleton<SoundBox> {};

} // namespace

TEST(ClassSingletonTest, OneInstanceMadeOnFirstAccess) {
    CounterManager::Instance().value = 7;
    EXPECT_EQ(CounterManager::Instance().value, 7);
    EXPECT_EQ(&CounterManager::Instance(), &CounterManager::Instance());
}

TEST(MonoSingletonTest, CreatesAnObjectNamedAfterTheClassWhenNoneExists) {
    engine::World world;
    // Asking must not create anything, or this would already be true.
    EXPECT_FALSE(SoundBox::hasIns());
    SoundBox* box = SoundBox::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->name(), "SoundBox");
    EXPECT_TRUE(SoundBox::hasIns());
    EXPECT_EQ(SoundBox::Instance(), box);
}

TEST(MonoSingletonTest, TakesTheFirstLiveObjectOfItsType) {
    engine::World world;
    SoundBox* placed = engine::GameObject::Create("placed")->AddComponent<SoundBox>();
    EXPECT_EQ(SoundBox::Instance(), placed) << "the slot is set when the behaviour is created";
}

TEST(MonoSingletonTest, DestroyedObjectGivesAFreshOne) {
    engine::World world;
    SoundBox* first = SoundBox::Instance();
    engine::Ref<engine::GameObject> firstObject(first->gameObject());
    // Destroying takes effect in the next step, yet the instance stops counting at once. The raw
    // pointer must not be used after that step; the reference shows that the object is gone.
    world.Destroy(first->gameObject());
    EXPECT_FALSE(SoundBox::hasIns()) << "an object being destroyed no longer counts";
    world.Step(engine::World::kFixedStep);
    EXPECT_FALSE(firstObject);
    SoundBox* second = SoundBox::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->gameObject()->activeInHierarchy());
    EXPECT_EQ(engine::World::Current()->FindObjectsOfType<SoundBox>().size(), 1u);
}

/*
 * Keeps copies of one template for reuse. Each copy carries a PoolObject marker that records its
 * pool and whether it is idle, and poolObjects lists idle and handed-out copies alike. GetObject
 * takes the first idle copy or makes one, moves it under the new parent and shows it; Return parks
 * it under the pool's parent and hides it. Hiding means deactivation or, in CanvasGroup mode, an
 * active object with a transparent group.
 */
#include "game/ui/ObjectPool.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/template/Instantiate.h"
#include "engine/ui/CanvasGroup.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

ObjectPool::ObjectPool(engine::TemplateRef objectPrefab, int initialSize, Transform* parent,
                       PoolBehaviour poolBehaviour)
    : objectPrefab(std::move(objectPrefab)), parent(parent), poolBehaviour(poolBehaviour) {
    // Going through Return makes the first copies start idle, hidden and under parent; a copy that
    // cannot be made is skipped.
    for (int i = 0; i < initialSize; ++i)
        if (PoolObject* marker = CreateObject())
            Return(marker);
}

ObjectPool::~ObjectPool() {
    // Copies may outlive the pool; they must not point at it afterwards.
    for (auto& m : poolObjects)
        if (PoolObject* marker = m.get(); marker && marker->pool == this)
            marker->pool = nullptr;
}

Transform* ObjectPool::CreatePoolContainer(Transform* containerParent, const std::string& name) {
    engine::World* world = engine::World::Current();
    if (!world)
        return nullptr;
    GameObject* container =
        world->CreateGameObject(name, containerParent ? containerParent->gameObject()->scene() : nullptr);
    // Deactivated before it is attached, so it is never active under containerParent.
    container->SetActive(false);
    if (containerParent)
        container->transform()->SetParent(containerParent, false);
    return container->transform();
}

PoolObject* ObjectPool::CreateObject() {
    GameObject* copy = engine::Instantiate(objectPrefab, parent.get(), false);
    if (!copy)
        return nullptr;
    PoolObject* marker = copy->GetComponent<PoolObject>();
    if (!marker)
        marker = copy->AddComponent<PoolObject>();
    marker->pool = this;
    // A new copy counts as handed out until Return is called on it.
    marker->isInPool = false;
    if (poolBehaviour == PoolBehaviour::CanvasGroup) {
        engine::CanvasGroup* group = copy->GetComponent<engine::CanvasGroup>();
        marker->canvasGroup = group ? group : copy->AddComponent<engine::CanvasGroup>();
    }
    poolObjects.emplace_back(marker);
    return marker;
}

void ObjectPool::DropDestroyed() {
    // A Ref can still resolve while its object is being destroyed, so both conditions are tested;
    // otherwise GetObject could hand out a dying copy.
    poolObjects.erase(
        std::remove_if(poolObjects.begin(), poolObjects.end(),
                       [](const Ref<PoolObject>& m) { return !m || m->gameObject()->IsDestroying(); }),
        poolObjects.end());
}

GameObject* ObjectPool::GetObject(Transform* newParent, bool& instantiated) {
    // Has to come first, as the loop below dereferences each entry without a test.
    DropDestroyed();
    PoolObject* marker = nullptr;
    for (auto& m : poolObjects)
        if (m->isInPool) {
            marker = m.get();
            break;
        }
    // Decided before creation is tried, so it is also true when the result is null.
    instantiated = marker == nullptr;
    if (!marker)
        marker = CreateObject();
    if (!marker)
        return nullptr;
    marker->isInPool = false;
    marker->transform()->SetParent(newParent, false);
    Show(marker);
    return marker->gameObject();
}

GameObject* ObjectPool::GetObject(Transform* newParent) {
    bool instantiated = false;
    return GetObject(newParent, instantiated);
}

void ObjectPool::ReturnObjectToPool(GameObject* obj) {
    if (!obj)
        return;
    PoolObject* marker = obj->GetComponent<PoolObject>();
    // A copy that outlived its pool has a null pool and ends up here too: it is logged and left as
    // it is.
    if (!marker || !marker->pool) {
        engine::Log::Warn("[ObjectPool] ReturnToPool: The gameObject " + obj->name() +
                          " does not belong to any pool.");
        return;
    }
    marker->pool->Return(marker);
}

void ObjectPool::Return(PoolObject* marker) {
    // The flag alone makes a copy idle. The list is not touched, so returning a copy twice adds no
    // second entry.
    marker->isInPool = true;
    marker->transform()->SetParent(parent.get(), false);
    Hide(marker);
}

void ObjectPool::ReturnAllObjectsToPool() {
    DropDestroyed();
    for (auto& m : poolObjects)
        if (!m->isInPool)
            Return(m.get());
}

void ObjectPool::DestroyAllObjects() {
    // Handed-out copies are destroyed as well, not just the idle ones.
    for (auto& m : poolObjects)
        if (PoolObject* marker = m.get())
            engine::Destroy(marker->gameObject());
    poolObjects.clear();
}

int ObjectPool::idleCount() const {
    return static_cast<int>(
        std::count_if(poolObjects.begin(), poolObjects.end(), [](const Ref<PoolObject>& m) {
            // Being const, this cannot prune the list, so it skips dead entries: of 5 entries with
            // 1 destroyed and 2 handed out, it counts 2.
            return m && !m->gameObject()->IsDestroying() && m->isInPool;
        }));
}

namespace {
void SetGroup(PoolObject* marker, bool visible) {
    if (engine::CanvasGroup* group = marker->canvasGroup.get()) {
        group->SetAlpha(visible ? 1.0f : 0.0f);
        group->SetInteractable(visible);
        group->SetBlocksRaycasts(visible);
    }
}
} // namespace

void ObjectPool::Show(PoolObject* marker) {
    if (poolBehaviour == PoolBehaviour::CanvasGroup)
        SetGroup(marker, true);
    // Runs in both modes, so a CanvasGroup copy that was deactivated elsewhere is active again
    // when handed out.
    marker->gameObject()->SetActive(true);
}

void ObjectPool::Hide(PoolObject* marker) {
    if (poolBehaviour == PoolBehaviour::CanvasGroup)
        SetGroup(marker, false);
    else
        marker->gameObject()->SetActive(false);
}

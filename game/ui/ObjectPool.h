#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/template/TemplateRef.h"
#include "game/ui/PoolBehaviour.h"
#include "game/ui/PoolObject.h"

// A pool of copies of one template. Idle copies live under the pool's container, hidden; taking one shows
// it under the caller's parent, and returning it hides it again.
class ObjectPool {
public:
    // Makes initialSize idle copies under parent.
    ObjectPool(engine::TemplateRef objectPrefab, int initialSize, engine::Transform* parent,
               PoolBehaviour poolBehaviour = PoolBehaviour::GameObject);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An inactive empty object with that name under containerParent, to hold idle copies.
    static engine::Transform* CreatePoolContainer(engine::Transform* containerParent,
                                                  const std::string& name);

    // An idle copy, or a new one when none is idle (instantiated tells which), marked in use, placed under
    // parent (keeping its local placement) and shown. Null when the template cannot be instantiated.
    engine::GameObject* GetObject(engine::Transform* parent, bool& instantiated);
    engine::GameObject* GetObject(engine::Transform* parent = nullptr);

    // Hands an object back to the pool that made it. An object no pool made is left alone and logged.
    static void ReturnObjectToPool(engine::GameObject* obj);
    void ReturnAllObjectsToPool();
    void DestroyAllObjects();

    int idleCount() const;

    engine::TemplateRef objectPrefab;
    std::vector<engine::Ref<PoolObject>> poolObjects;
    engine::Ref<engine::Transform> parent;
    PoolBehaviour poolBehaviour = PoolBehaviour::GameObject;

private:
    PoolObject* CreateObject();
    void Return(PoolObject* marker);
    void Show(PoolObject* marker);
    void Hide(PoolObject* marker);
    void DropDestroyed();
};

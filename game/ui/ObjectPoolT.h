#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TemplateRef.h"

namespace Halden {

// Named pools of objects by component type T (battle effects, bullets): per name, a stack of idle objects
// and the template copied when the stack is empty. All state is static and separate for each T.
template <typename T> class ObjectPool {
public:
    // Registers the template for a name; an existing registration stays.
    static void AddObjectPrefab(const std::string& objectName, engine::TemplateRef prefab) {
        if (!prefab)
            return;
        State().prefabStack.emplace(objectName, std::move(prefab));
    }
    static bool HasObjectPrefab(const std::string& objectName) {
        return State().prefabStack.count(objectName) != 0;
    }
    // The registered template, or an empty one.
    static engine::TemplateRef GetObjectPrefab(const std::string& objectName) {
        auto& prefabs = State().prefabStack;
        auto it = prefabs.find(objectName);
        return it == prefabs.end() ? engine::TemplateRef() : it->second;
    }

    // An idle object of that name (entries whose objects were destroyed are dropped), else a new copy of the
    // registered template, else none. The object is activated and, with a parent, placed under it keeping
    // its local placement.
    static T* PopObject(const std::string& objectName, engine::Transform* parent = nullptr) {
        auto& stacks = State().objectStacks;
        if (auto it = stacks.find(objectName); it != stacks.end()) {
            auto& stack = it->second;
            while (!stack.empty()) {
                engine::Ref<T> ref = stack.back();
                stack.pop_back();
                T* item = ref.get();
                if (!item || !item->gameObject() || item->gameObject()->IsDestroying())
                    continue;
                item->gameObject()->SetActive(true);
                if (parent)
                    item->transform()->SetParent(parent, false);
                return item;
            }
        }
        engine::TemplateRef prefab = GetObjectPrefab(objectName);
        if (!prefab)
            return nullptr;
        return engine::InstantiateAs<T>(prefab, parent, false);
    }

    static bool TryPopObject(const std::string& objectName, T*& item, engine::Transform* parent = nullptr) {
        item = PopObject(objectName, parent);
        return item != nullptr;
    }

    // Deactivates item and files it under type. Pushing an object that is already filed does nothing, so
    // one object is never handed out twice.
    static void PushObject(const std::string& type, T* item) {
        if (!item || !item->gameObject())
            return;
        item->gameObject()->SetActive(false);
        auto& stack = State().objectStacks[type];
        engine::Ref<T> ref(item);
        if (std::find(stack.begin(), stack.end(), ref) == stack.end())
            stack.push_back(ref);
    }

    // Empties every stack (the objects stay); thoroughly, also unloads every template and forgets them.
    static void Clear(bool isThorough = false) {
        auto& s = State();
        s.objectStacks.clear();
        if (isThorough) {
            for (auto& [name, prefab] : s.prefabStack)
                prefab.Unload();
            s.prefabStack.clear();
        }
    }
    // Empties that name's stack; thoroughly, also unloads its template (the registration stays and loads it
    // again when next needed).
    static void ClearByName(const std::string& poolName, bool isThorough = false) {
        auto& s = State();
        s.objectStacks.erase(poolName);
        if (isThorough)
            if (auto it = s.prefabStack.find(poolName); it != s.prefabStack.end())
                it->second.Unload();
    }

    // Idle objects filed under a name, destroyed ones included until they are popped.
    static size_t StackSize(const std::string& objectName) {
        auto& stacks = State().objectStacks;
        auto it = stacks.find(objectName);
        return it == stacks.end() ? 0 : it->second.size();
    }

private:
    struct Pools {
        std::map<std::string, std::vector<engine::Ref<T>>> objectStacks;
        std::map<std::string, engine::TemplateRef> prefabStack;
    };
    // Kept for the whole process: the templates hold engine objects that must not outlive the engine.
    static Pools& State() {
        static auto* pools = new Pools();
        return *pools;
    }
};

} // namespace Halden

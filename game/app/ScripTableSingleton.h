#pragma once
#include <string>

#include "engine/template/DataAsset.h"
#include "game/app/TypeName.h"

namespace Halden {

// Base of the data-asset managers. The asset is loaded on first access from the resource "Asset/" plus
// T's full type name (content/Asset/SpriteManager.json for SpriteManager; namespaces are joined with '.'),
// a JSON object of the fields T's Reflect registers; then Init() runs once. While the resource is missing
// or malformed, Instance() returns nothing and tries again on the next access.
template <typename T> class ScripTableSingleton {
public:
    virtual ~ScripTableSingleton() = default;

    static T* Instance() {
        if (instance)
            return instance;
        auto* loaded = new T();
        if (engine::LoadDataAsset(ResourcePath(), *loaded) != engine::DataAssetStatus::Loaded) {
            delete loaded;
            return nullptr;
        }
        instance = loaded; // kept for the whole process, like the other singletons
        instance->Init();
        return instance;
    }

    static std::string ResourcePath() {
        const std::string name = FullTypeName<T>();
        std::string path("Asset/");
        for (size_t i = 0; i < name.size(); ++i) {
            if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
                path.push_back('.');
                ++i;
            } else {
                path.push_back(name[i]);
            }
        }
        return path;
    }

    // Forgets the loaded asset so the next access loads it again (content reloads and tests).
    static void Unload() {
        delete instance;
        instance = nullptr;
    }

    // Builds the asset's lookups; called once, right after it is loaded.
    virtual void Init() {}

protected:
    ScripTableSingleton() = default;

private:
    static inline T* instance = nullptr;
};

} // namespace Halden

#pragma once
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class World;

// Per-world state of an engine service (the physics scene, the navigation crowd).
class WorldService {
public:
    virtual ~WorldService() = default;
    // Run once per frame in the after-update phase; services with a lower order run first.
    virtual void Step() {}
};

// The engine services of one world, created on first use. They run in one after-update system, in a
// fixed order (navigation before trigger detection, so triggers see where agents moved this frame), and
// are destroyed with the world: the holder rides in the world's system list, which the world releases
// after its objects are gone.
class WorldServices {
public:
    static constexpr int kNavigationOrder = 100;
    static constexpr int kPhysicsOrder = 200;

    // The services of a world; created when create is true, else nullptr when there are none yet.
    static WorldServices* For(World* world, bool create = true);

    template <typename T> T* Find() const {
        for (const auto& e : entries_)
            if (e.type == std::type_index(typeid(T)))
                return static_cast<T*>(e.service.get());
        return nullptr;
    }
    // The world's service of type T, made with T(world) on first use.
    template <typename T> T& Get(int order) {
        if (T* t = Find<T>())
            return *t;
        auto owned = std::make_unique<T>(world_);
        T* raw = owned.get();
        Add(std::type_index(typeid(T)), order, std::move(owned));
        return *raw;
    }

    World* world() const { return world_; }
    ~WorldServices();

private:
    struct Entry {
        std::type_index type;
        int order;
        std::unique_ptr<WorldService> service;
    };
    explicit WorldServices(World* world) : world_(world) {}
    void Add(std::type_index type, int order, std::unique_ptr<WorldService> service);
    void Step();

    World* world_;
    std::vector<Entry> entries_;
};

} // namespace engine

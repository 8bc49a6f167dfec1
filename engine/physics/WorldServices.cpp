#include "engine/physics/WorldServices.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/World.h"

namespace engine {

namespace {
std::unordered_map<World*, WorldServices*>& Registry() {
    static std::unordered_map<World*, WorldServices*> registry;
    return registry;
}

// Owns a world's services from inside the world's system list.
struct Holder {
    std::unique_ptr<WorldServices> services;
    ~Holder() {
        if (services)
            Registry().erase(services->world());
    }
};
} // namespace

WorldServices* WorldServices::For(World* world, bool create) {
    if (!world)
        return nullptr;
    auto& reg = Registry();
    if (auto it = reg.find(world); it != reg.end())
        return it->second;
    if (!create)
        return nullptr;
    auto holder = std::make_shared<Holder>();
    holder->services.reset(new WorldServices(world));
    WorldServices* raw = holder->services.get();
    reg[world] = raw;
    world->AddSystem(FramePhase::AfterUpdate, [holder] { holder->services->Step(); });
    return raw;
}

WorldServices::~WorldServices() {
    // Later services may hold on to earlier ones (agents query the physics scene); release in reverse.
    while (!entries_.empty())
        entries_.pop_back();
}

void WorldServices::Add(std::type_index type, int order, std::unique_ptr<WorldService> service) {
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), order,
                                [](int o, const Entry& e) { return o < e.order; });
    entries_.insert(pos, Entry{type, order, std::move(service)});
}

void WorldServices::Step() {
    // A service created during a step runs from the next frame on.
    std::vector<WorldService*> snapshot;
    for (const auto& e : entries_)
        snapshot.push_back(e.service.get());
    for (size_t i = 0; i < snapshot.size(); ++i) {
        bool alive = std::any_of(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.service.get() == snapshot[i]; });
        if (alive)
            snapshot[i]->Step();
    }
}

} // namespace engine

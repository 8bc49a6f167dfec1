#pragma once
#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"
#include "engine/physics/WorldServices.h"

namespace engine {

class Collider;
class Transform;
class World;

// The colliders of one world: cached world volumes, a uniform grid over the ground plane as the broad
// phase, ray and overlap queries, and trigger enter/exit detection once per frame.
//
// Every query first checks each collider's transform chain against the values its cached volume was made
// from, so queries always see current transforms, also for objects moved earlier in the same frame.
class PhysicsScene : public WorldService {
public:
    explicit PhysicsScene(World* world);
    ~PhysicsScene() override;

    // The scene of a world, created on first use; Find returns nullptr when the world has none.
    static PhysicsScene& For(World* world);
    static PhysicsScene* Find(World* world);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);
    // Colliders touching or inside the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers);
    size_t colliderCount() const { return entries_.size(); }

    // Edge length of a grid cell on the ground plane (world units); larger worlds get larger cells.
    float cellSize() const { return cellSize_; }
    void SetCellSize(float size);

    // Trigger detection: enter for overlaps that began since the last step, exit for those that ended.
    void Step() override;

private:
    friend class Collider;
    // What every query reads of every collider, kept small and together: the transform and the world
    // stamp the cached volume was made at (any change to the transform or up its chain gives a new
    // stamp), and the volume's box.
    struct Hot {
        const Transform* transform = nullptr;
        uint64_t worldStamp = 0;
        Vector3 lo, hi;
    };
    struct Entry {
        Collider* collider;
        uint64_t seq; // registration order: a stable tie-break and pair key
        Shape shape;
        Bounds aabb;
        bool changed = true;
        uint32_t stamp = 0;
        // The cells the grid holds this collider in (x0 > x1 when it is not in them: too large for cells,
        // then in oversize_, or not filed yet).
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool oversize = false;
    };
    struct PairKey {
        uint64_t a, b; // a < b
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Ref<Collider> a, b;
        bool enteredA = false, enteredB = false; // which side has been told of the overlap
    };
    enum class Contact { Enter, Exit };

    void Register(Collider* c);
    void Unregister(Collider* c, bool deliverExits);
    void MarkChanged(Collider* c);

    void Sync();
    bool Matches(size_t i) const;
    void Refresh(size_t i);
    void RebuildGrid();
    // The grid's cells for b; false when b reaches outside the area the grid covers.
    bool CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const;
    // Files entry i again after its bounds changed, in the cells it now covers; false when the grid must
    // be built again instead (it left the grid's area, or it was or has become too large for cells).
    bool Refile(size_t i);
    // Takes entry i out of its cells, or files it there under index `as`.
    void Unfile(size_t i);
    void File(size_t i, int as);
    template <typename F> void QueryGrid(const Bounds& b, F&& visit);
    bool Accepts(const Entry& e, int layerMask, bool hitTriggers) const;
    void DeliverPair(const PairKey& key, Contact kind);
    static void Deliver(Collider* self, Collider* other, Contact kind);

    World* world_;
    std::vector<Entry> entries_;
    std::vector<Hot> hot_; // same order as entries_
    uint64_t nextSeq_ = 1;
    bool gridDirty_ = true;

    float cellSize_ = 2.0f;
    float gridCell_ = 2.0f; // cell size in use (grown for very large worlds)
    float gridMinX_ = 0, gridMinZ_ = 0;
    int gridW_ = 0, gridH_ = 0;
    std::vector<std::vector<int>> cells_; // gridW_ * gridH_ lists of entry indices
    std::vector<int> oversize_;           // colliders spanning too many cells, tested by every query
    uint32_t stamp_ = 0;

    std::map<PairKey, Pair> pairs_;
};

} // namespace engine

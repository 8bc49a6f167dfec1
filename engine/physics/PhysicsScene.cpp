/*
 * Keeps one world's colliders as two parallel arrays, full entries and small hot records, and
 * answers ray and sphere queries and trigger detection from them. Raycast, RaycastAll,
 * OverlapSphere and Step begin with Sync, which recomputes stale shapes and repairs or rebuilds
 * the grid. Rays then scan the hot boxes in a line, while sphere queries and Step go through
 * QueryGrid. Step compares the overlaps it finds with those remembered in pairs_, and DeliverPair
 * turns the differences into enter and exit callbacks. Array positions change on removal, so
 * lasting identity and ordering rest on an entry's seq.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
// A collider spanning more cells than this (ground planes, walls) is kept out of the grid.
constexpr int kMaxCellsPerCollider = 64;
// The grid never grows beyond this many cells a side; larger worlds get larger cells instead.
constexpr int kMaxGridSide = 256;

// A ray prepared for many box tests.
struct RayBox {
    Vector3 origin, inv;
    float maxDistance;
    RayBox(const Ray& r, float maxD) : origin(r.origin), maxDistance(maxD) {
        // A zero component gets an infinite inverse, so a parallel ray yields infinite slab
        // distances when it runs outside the slab on that axis, and the min/max steps below then
        // reject the box.
        for (int i = 0; i < 3; ++i)
            inv[i] = r.direction[i] != 0 ? 1.0f / r.direction[i] : std::numeric_limits<float>::infinity();
    }
    // Slab test: narrows the stretch of ray from tmin to tmax by one axis after another and fails
    // once it is empty. Starting tmin at 0 drops boxes behind the origin but keeps a box that
    // contains it, so a true result only means the exact shape test is worth running.
    bool Hits(Vector3 lo, Vector3 hi) const {
        float tmin = 0, tmax = maxDistance;
        for (int i = 0; i < 3; ++i) {
            float t0 = (lo[i] - origin[i]) * inv[i], t1 = (hi[i] - origin[i]) * inv[i];
            // Zero times infinity is NaN: with origin x = 0, direction x = 0 and lo x = 0, t0 is 0
            // * infinity. Comparisons with NaN are false, so the position itself decides here and
            // the axis puts no limit on the distance.
            if (std::isnan(t0) || std::isnan(t1)) { // parallel and on a slab face
                if (origin[i] < lo[i] || origin[i] > hi[i])
                    return false;
                continue;
            }
            if (t0 > t1)
                std::swap(t0, t1);
            tmin = t0 > tmin ? t0 : tmin;
            tmax = t1 < tmax ? t1 : tmax;
            if (tmin > tmax)
                return false;
        }
        return true;
    }
};
} // namespace

PhysicsScene::PhysicsScene(World* world) : world_(world) {}

// Clears the back pointers, since a collider that outlives the scene would otherwise hold a
// dangling scene_. The registered colliders must still exist at this point.
PhysicsScene::~PhysicsScene() {
    for (auto& e : entries_)
        e.collider->scene_ = nullptr;
}

PhysicsScene& PhysicsScene::For(World* world) {
    return WorldServices::For(world)->Get<PhysicsScene>(WorldServices::kPhysicsOrder);
}

// Passes false so that asking does not create the services, and returns nullptr when there are
// none.
PhysicsScene* PhysicsScene::Find(World* world) {
    WorldServices* s = WorldServices::For(world, false);
    return s ? s->Find<PhysicsScene>() : nullptr;
}

// Sizes of 0.01 or less, and NaN, are ignored, leaving the old size in place. An accepted size
// takes effect when the next Sync rebuilds the grid.
void PhysicsScene::SetCellSize(float size) {
    if (size > 0.01f) {
        cellSize_ = size;
        gridDirty_ = true;
    }
}

// Does nothing for a collider that already belongs to a scene, this one or another. The entry and
// its hot record are pushed together because both arrays are read with the same index.
void PhysicsScene::Register(Collider* c) {
    if (c->scene_)
        return;
    c->scene_ = this;
    c->sceneIndex_ = static_cast<int>(entries_.size());
    Entry e;
    e.collider = c;
    e.seq = nextSeq_++;
    entries_.push_back(std::move(e));
    hot_.push_back(Hot{});
    // Filed into the grid by the next Sync, which works its bounds out.
}

// Removes by swapping with the last entry, so no other index shifts, and then ends the collider's
// trigger pairs. With deliverExits false those pairs are dropped without callbacks.
void PhysicsScene::Unregister(Collider* c, bool deliverExits) {
    if (c->scene_ != this)
        return;
    size_t idx = static_cast<size_t>(c->sceneIndex_);
    // Copied now because the entry is overwritten below, while the pair search still needs the
    // number.
    uint64_t seq = entries_[idx].seq;
    // The last entry takes the removed one's place, in the grid too.
    const size_t last = entries_.size() - 1;
    // A dirty grid is rebuilt from scratch anyway, so its lists need no repair. Otherwise this
    // must come before the move, while both entries still hold their own cells: when index 1 of 5
    // is removed, entry 4 leaves its lists and is filed again as 1.
    if (!gridDirty_) {
        Unfile(idx);
        if (idx != last) {
            Unfile(last);
            File(last, static_cast<int>(idx));
        }
    }
    if (idx != last) {
        entries_[idx] = std::move(entries_.back());
        hot_[idx] = hot_.back();
        entries_[idx].collider->sceneIndex_ = static_cast<int>(idx);
    }
    entries_.pop_back();
    hot_.pop_back();
    // Detached before the callbacks below run, so they see consistent arrays, and a callback that
    // registers this collider again gives it a new entry with a new seq.
    c->scene_ = nullptr;
    c->sceneIndex_ = -1;

    // Overlaps with this collider end now, while both objects still exist.
    std::vector<PairKey> ended;
    // Keys are gathered first because DeliverPair erases from pairs_ and its callbacks may change
    // the map as well, which would break the iteration.
    for (const auto& [key, pair] : pairs_)
        if (key.a == seq || key.b == seq)
            ended.push_back(key);
    for (const PairKey& key : ended) {
        if (deliverExits)
            DeliverPair(key, Contact::Exit);
        else
            pairs_.erase(key);
    }
}

// Forces a refresh at the next Sync even if the transform's stamp still matches. It merely sets a
// flag, so several changes between two queries cost a single refresh.
void PhysicsScene::MarkChanged(Collider* c) {
    if (c->scene_ == this)
        entries_[static_cast<size_t>(c->sceneIndex_)].changed = true;
}

// A new hot record has a null transform and so counts as stale until its first Refresh.
bool PhysicsScene::Matches(size_t i) const {
    const Hot& h = hot_[i];
    const Transform* t = h.transform;
    return t && t->worldStamp() == h.worldStamp;
}

// Recomputes the cached shape and box and records the stamp they belong to. The box is stored in
// both arrays: the ray scan reads the hot copy, the grid code reads the entry's. Filing is left to
// the caller.
void PhysicsScene::Refresh(size_t i) {
    Entry& e = entries_[i];
    Hot& h = hot_[i];
    const Transform* t = e.collider->transform();
    e.shape = e.collider->WorldShape();
    e.aabb = e.shape.bounds();
    h.transform = t;
    h.worldStamp = t->worldStamp();
    h.lo = e.aabb.min();
    h.hi = e.aabb.max();
    e.changed = false;
}

void PhysicsScene::Sync() {
    // Walkers move a little every frame and mostly stay in their cells: the grid is built again only
    // when one leaves them (queries test the exact bounds, and their results are in registration order).
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].changed || !Matches(i)) {
            // Once the grid is marked dirty, Refile is skipped but refreshing goes on, because
            // RebuildGrid reads the bounds of the whole array.
            Refresh(i);
            if (!gridDirty_ && !Refile(i))
                gridDirty_ = true;
        }
    if (gridDirty_)
        RebuildGrid();
}

// The cells are clamped to the grid, so they are valid indices even when the result is false.
bool PhysicsScene::CellRange(const Bounds& b, int& x0, int& z0, int& x1, int& z1) const {
    const float fx0 = (b.min().x - gridMinX_) / gridCell_, fx1 = (b.max().x - gridMinX_) / gridCell_;
    const float fz0 = (b.min().z - gridMinZ_) / gridCell_, fz1 = (b.max().z - gridMinZ_) / gridCell_;
    x0 = std::clamp(static_cast<int>(fx0), 0, gridW_ - 1);
    x1 = std::clamp(static_cast<int>(fx1), 0, gridW_ - 1);
    z0 = std::clamp(static_cast<int>(fz0), 0, gridH_ - 1);
    z1 = std::clamp(static_cast<int>(fz1), 0, gridH_ - 1);
    // Tested on the floats, since the cast truncates toward zero: with grid minimum 0 and cell
    // size 2, a box starting at x = -1 gives fx0 = -0.5, which casts to cell 0 and would look
    // inside.
    return fx0 >= 0 && fz0 >= 0 && fx1 < static_cast<float>(gridW_) && fz1 < static_cast<float>(gridH_);
}

// An unchanged cell range returns early without touching the lists, which is the usual case for
// small movements. After a false result the entry's old cells are stale, so the caller has to mark
// the grid dirty.
bool PhysicsScene::Refile(size_t i) {
    Entry& e = entries_[i];
    if (gridW_ <= 0)
        return false;
    const bool wasFiled = e.x0 <= e.x1;
    int x0, z0, x1, z1;
    if (!CellRange(e.aabb, x0, z0, x1, z1) || (x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerCollider)
        return false;
    if (wasFiled && x0 == e.x0 && z0 == e.z0 && x1 == e.x1 && z1 == e.z1)
        return true;
    if (e.oversize)
        return false; // rare (a ground or a wall that moved): built again
    Unfile(i);
    e.x0 = x0;
    e.z0 = z0;
    e.x1 = x1;
    e.z1 = z1;
    File(i, static_cast<int>(i));
    return true;
}

// Relies on the entry's stored cell range being the one it was filed with, so it must run before
// that range is changed. For an entry not filed yet, x0 > x1 and the loops do nothing.
void PhysicsScene::Unfile(size_t i) {
    const Entry& e = entries_[i];
    const int id = static_cast<int>(i);
    if (e.oversize) {
        std::erase(oversize_, id);
        return;
    }
    for (int z = e.z0; z <= e.z1; ++z)
        for (int x = e.x0; x <= e.x1; ++x)
            std::erase(cells_[static_cast<size_t>(z * gridW_ + x)], id);
}

void PhysicsScene::File(size_t i, int as) {
    const Entry& e = entries_[i];
    if (e.oversize) {
        oversize_.push_back(as);
        return;
    }
    for (int z = e.z0; z <= e.z1; ++z)
        for (int x = e.x0; x <= e.x1; ++x)
            cells_[static_cast<size_t>(z * gridW_ + x)].push_back(as);
}

// Needs fresh bounds in the entries, which Sync provides. With no entries the grid gets zero
// width; QueryGrid then skips the cells, and Refile asks for a rebuild once a collider is added.
void PhysicsScene::RebuildGrid() {
    gridDirty_ = false;
    oversize_.clear();
    for (auto& cell : cells_)
        cell.clear();
    if (entries_.empty()) {
        gridW_ = gridH_ = 0;
        return;
    }
    float minX = entries_[0].aabb.min().x, maxX = entries_[0].aabb.max().x;
    float minZ = entries_[0].aabb.min().z, maxZ = entries_[0].aabb.max().z;
    for (const auto& e : entries_) {
        Vector3 lo = e.aabb.min(), hi = e.aabb.max();
        minX = std::min(minX, lo.x);
        maxX = std::max(maxX, hi.x);
        minZ = std::min(minZ, lo.z);
        maxZ = std::max(maxZ, hi.z);
    }
    float span = std::max(maxX - minX, maxZ - minZ);
    // Dividing by 255 rather than 256 leaves room for the extra cell added below. With cell size 2
    // and a span of 1020, the cells become 1020 / 255 = 4 wide and the side has 255 + 1 = 256
    // cells.
    gridCell_ = std::max(cellSize_, span / static_cast<float>(kMaxGridSide - 1));
    gridMinX_ = minX;
    gridMinZ_ = minZ;
    gridW_ = static_cast<int>((maxX - minX) / gridCell_) + 1;
    gridH_ = static_cast<int>((maxZ - minZ) / gridCell_) + 1;
    // The lists keep their memory from one build to the next.
    cells_.resize(static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_));
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        int x0, z0, x1, z1;
        CellRange(e.aabb, x0, z0, x1, z1);
        // 8 by 8 cells, 64 in all, still go into the grid; 9 by 8, which is 72, do not.
        e.oversize = (x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerCollider;
        if (e.oversize) {
            // An empty range keeps the cell loops from running and tells Refile that the entry is
            // not in any cell.
            e.x0 = 0;
            e.x1 = -1;
        } else {
            e.x0 = x0;
            e.z0 = z0;
            e.x1 = x1;
            e.z1 = z1;
        }
        File(i, static_cast<int>(i));
    }
}

// Calls visit once for each entry whose box meets b, in no useful order, so callers sort by seq
// where order matters. A collider in several cells is recognised by its stamp after the first
// visit. The visitor must not start another QueryGrid, which would change stamp_ halfway through.
template <typename F> void PhysicsScene::QueryGrid(const Bounds& b, F&& visit) {
    if (++stamp_ == 0) { // wrapped: clear old stamps so none matches by accident
        for (auto& e : entries_)
            e.stamp = 0;
        stamp_ = 1;
    }
    auto take = [&](int i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        if (e.stamp == stamp_)
            return;
        e.stamp = stamp_;
        if (e.aabb.Intersects(b))
            visit(i);
    };
    if (gridW_ > 0) {
        Vector3 lo = b.min(), hi = b.max();
        float fx0 = (lo.x - gridMinX_) / gridCell_, fx1 = (hi.x - gridMinX_) / gridCell_;
        float fz0 = (lo.z - gridMinZ_) / gridCell_, fz1 = (hi.z - gridMinZ_) / gridCell_;
        // A query wholly outside the grid skips the cells instead of being clamped to the border
        // ones. Filed colliders lie inside the grid's area, so it can meet oversize colliders at
        // most.
        if (fx1 >= 0 && fz1 >= 0 && fx0 < static_cast<float>(gridW_) && fz0 < static_cast<float>(gridH_)) {
            int x0 = std::max(0, static_cast<int>(fx0)), x1 = std::min(gridW_ - 1, static_cast<int>(fx1));
            int z0 = std::max(0, static_cast<int>(fz0)), z1 = std::min(gridH_ - 1, static_cast<int>(fz1));
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    for (int i : cells_[static_cast<size_t>(z * gridW_ + x)])
                        take(i);
                }
        }
    }
    for (int i : oversize_)
        take(i);
}

// Bit n of the mask stands for layer n: with the mask ~4, layer 2 is refused and layer 3 accepted.
// The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
// more is undefined.
bool PhysicsScene::Accepts(const Entry& e, int layerMask, bool hitTriggers) const {
    if (e.collider->isTrigger() && !hitTriggers)
        return false;
    int layer = e.collider->gameObject()->layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

// Tests each hot box before the costlier exact shape and keeps the nearest hit. When nothing is
// hit, the caller's hit is left as it was.
bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers) {
    Sync();
    const Entry* best = nullptr;
    ShapeHit bestHit;
    RayBox box(ray, maxDistance);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!box.Hits(hot_[i].lo, hot_[i].hi) || !Accepts(e, layerMask, hitTriggers))
            continue;
        ShapeHit h;
        if (!RaycastShape(e.shape, ray, maxDistance, h))
            continue;
        // Equal distances go to the collider registered first. Array order can't settle that,
        // because Unregister moves the last entry into the gap.
        if (!best || h.distance < bestHit.distance || (h.distance == bestHit.distance && e.seq < best->seq)) {
            best = &e;
            bestHit = h;
        }
    }
    if (!best)
        return false;
    hit.collider = best->collider;
    hit.distance = bestHit.distance;
    hit.normal = bestHit.normal;
    hit.point = ray.GetPoint(bestHit.distance);
    return true;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    Sync();
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    RayBox box(ray, maxDistance);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!box.Hits(hot_[i].lo, hot_[i].hi) || !Accepts(e, layerMask, hitTriggers))
            continue;
        ShapeHit h;
        if (!RaycastShape(e.shape, ray, maxDistance, h))
            continue;
        RaycastHit r;
        r.collider = e.collider;
        r.distance = h.distance;
        r.normal = h.normal;
        r.point = ray.GetPoint(h.distance);
        found.emplace_back(e.seq, r);
    }
    // Nearest first, with registration order between equal distances, so the result doesn't depend
    // on array positions.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.second.distance != y.second.distance ? x.second.distance < y.second.distance
                                                      : x.first < y.first;
    });
    std::vector<RaycastHit> out;
    out.reserve(found.size());
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool hitTriggers) {
    Sync();
    std::vector<std::pair<uint64_t, Collider*>> found;
    // Bounds takes a full size, hence twice the radius. This box is the coarse filter;
    // ShapeOverlapsSphere then discards colliders that meet just its corners.
    Bounds query(center, Vector3::one() * (2 * radius));
    QueryGrid(query, [&](int i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        if (Accepts(e, layerMask, hitTriggers) && ShapeOverlapsSphere(e.shape, center, radius))
            found.emplace_back(e.seq, e.collider);
    });
    // Sequence numbers are unique, so the pointers in the pairs never decide the order.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

// Works in two phases: overlaps are collected first, without callbacks, so references into
// entries_ stay valid, and events go out afterwards. Pairs are stored before their enter event,
// and exits are delivered before enters.
void PhysicsScene::Step() {
    Sync();
    // Overlapping pairs in which at least one collider is a trigger.
    std::vector<std::pair<PairKey, Pair>> current;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& ei = entries_[i];
        if (!ei.collider->isTrigger())
            continue;
        GameObject* oi = ei.collider->gameObject();
        QueryGrid(ei.aabb, [&](int j) {
            const Entry& ej = entries_[static_cast<size_t>(j)];
            if (static_cast<size_t>(j) == i)
                return;
            // Two triggers find each other twice, so the one registered first reports the pair:
            // with seq 3 and 7, it is recorded while visiting 3 and skipped while visiting 7.
            if (ej.collider->isTrigger() && ej.seq < ei.seq)
                return; // found from the other trigger's side
            GameObject* oj = ej.collider->gameObject();
            // Applies to running overlaps too: if their layers become ignored, the pair is missing
            // from this step's list and gets its exit.
            if (oj == oi || Physics::GetIgnoreLayerCollision(oi->layer(), oj->layer()))
                return;
            if (!ShapesOverlap(ei.shape, ej.shape))
                return;
            // The lower seq goes first, giving a pair the same key whichever collider found it.
            bool iFirst = ei.seq < ej.seq;
            const Entry& a = iFirst ? ei : ej;
            const Entry& b = iFirst ? ej : ei;
            current.push_back(
                {PairKey{a.seq, b.seq}, Pair{Ref<Collider>(a.collider), Ref<Collider>(b.collider)}});
        });
    }
    // Sorted because isCurrent looks keys up by binary search.
    std::sort(current.begin(), current.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    auto isCurrent = [&](const PairKey& k) {
        auto it = std::lower_bound(current.begin(), current.end(), k,
                                   [](const auto& x, const PairKey& key) { return x.first < key; });
        return it != current.end() && it->first == k;
    };

    std::vector<PairKey> exits, enters;
    for (const auto& [key, pair] : pairs_)
        if (!isCurrent(key) || !pair.a || !pair.b)
            exits.push_back(key);
    for (auto& [key, pair] : current)
        if (!pairs_.count(key)) {
            pairs_.emplace(key, pair);
            enters.push_back(key);
        }
    // Callbacks may enable, disable or move colliders; each event re-checks its pair first.
    for (const PairKey& key : exits)
        DeliverPair(key, Contact::Exit);
    for (const PairKey& key : enters)
        DeliverPair(key, Contact::Enter);
}

// Tells both sides of a pair about one event, tracking who has been told so that an exit goes just
// to a side that received the enter. A key no longer in pairs_ is ignored, which covers pairs
// ended by an earlier callback.
void PhysicsScene::DeliverPair(const PairKey& key, Contact kind) {
    auto it = pairs_.find(key);
    if (it == pairs_.end())
        return;
    if (kind == Contact::Exit) {
        // Copied and erased before the callbacks, so one that ends the same pair again finds
        // nothing and no exit is sent twice.
        Pair pair = it->second;
        pairs_.erase(it);
        Collider* a = pair.a.get();
        Collider* b = pair.b.get();
        if (a && b && pair.enteredA)
            Deliver(a, b, Contact::Exit);
        if (a && b && pair.enteredB)
            Deliver(b, a, Contact::Exit);
        return;
    }
    Collider* a = it->second.a.get();
    Collider* b = it->second.b.get();
    if (!a || !b || it->second.enteredA)
        return;
    // Set before the call: if the callback unregisters either collider with exits on, the nested
    // exit reaches this side but not the second, which has not been told yet.
    it->second.enteredA = true;
    Deliver(a, b, Contact::Enter);
    // The first side's callbacks may have ended the pair; then the second side hears of neither.
    it = pairs_.find(key);
    if (it == pairs_.end() || !it->second.a || !it->second.b)
        return;
    it->second.enteredB = true;
    Deliver(it->second.b.get(), it->second.a.get(), Contact::Enter);
}

// Sends one event to the behaviours on self's object, colliders excepted. Objects that are
// inactive or being destroyed receive nothing, exits included.
void PhysicsScene::Deliver(Collider* self, Collider* other, Contact kind) {
    GameObject* go = self->gameObject();
    if (!go || !go->activeInHierarchy() || go->IsDestroying())
        return;
    // Trigger messages reach every behaviour of the object, enabled or not, so a disabled behaviour can
    // switch itself on in response.
    std::vector<Ref<Behaviour>> receivers;
    // Collected up front, because a callback may add or remove components and so invalidate a loop
    // over the live list.
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<Collider*>(b))
            receivers.emplace_back(b);
    Ref<Collider> otherRef(other);
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        Collider* o = otherRef.get();
        // Checked again before each call, as an earlier receiver may have destroyed this
        // behaviour, the other collider or the object itself.
        if (!b || !o || b->gameObject() != go || go->IsDestroying())
            continue;
        if (kind == Contact::Enter)
            b->OnTriggerEnter(o);
        else
            b->OnTriggerExit(o);
    }
}

} // namespace engine

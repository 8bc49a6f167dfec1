/*
 * Builds a Detour navigation mesh for a world with Recast and moves the registered agents over it
 * with a Detour crowd. Build reuses a kept or baked mesh with the same key or runs the Recast
 * stages, and Install swaps the result in with a new crowd. Step places waiting agents, pushes
 * changed settings, updates the crowd at its own rate and writes positions to the transforms.
 * agents_ holds raw pointers, and an agent's crowdIndex_ is -1 while it is outside the crowd, so
 * code that drops the crowd also resets the indices.
 */
#include "engine/nav/NavigationScene.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {
// Build puts this flag on walkable polygons, and the filters used for queries and by the crowd
// include nothing else.
constexpr unsigned short kWalkFlag = 1;
// Limits both the polygons of a path and its corners. A route through more polygons is cut short,
// and so counts as partial.
constexpr int kMaxPath = 256;
constexpr int kQueryNodes = 4096;
// Lower bound for the stopping distance: with a distance of 0 an agent might never land exactly on
// its goal.
constexpr float kArriveDistance = 0.05f;
// Half size of the box searched for the mesh under an agent, and around a destination.
const float kPlaceExtents[3] = {2.0f, 2.0f, 2.0f};
const float kTargetExtents[3] = {5.0f, 5.0f, 5.0f};
// Largest voxel grid a build may use, to refuse settings that would take minutes or gigabytes.
constexpr long kMaxGridCells = 16L * 1024 * 1024;

void Copy(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
// Leaves height out, because the mesh surface can lie above or below the point that was asked for.
float FlatDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Detour objects come from Detour's own allocator, so they go back through its free functions and
// not through delete.
struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// 2D convex hull (x, z) of points, for the footprint of a turned obstacle.
std::vector<Vector3> Footprint(std::vector<Vector3> pts) {
    // The hull passes below rely on this order: by x, and by z where x is equal. pts must not be
    // empty, since pts.size() - 1 would wrap.
    std::sort(pts.begin(), pts.end(),
              [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Drops the last point while it makes a clockwise turn or lies in line. This also removes
        // duplicates: an unrotated box has eight corners but four distinct (x, z) points.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // Walks back from the last point to close the other side. t keeps this pass from dropping
    // points that the first one settled.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

bool Fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

// The bytes of everything a build reads: the same key gives the same mesh.
std::string BuildKey(const std::vector<float>& verts, const NavMeshGeometry& geo,
                     const NavMeshBuildSettings& s) {
    std::string key;
    auto put = [&key](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    // The counts come first so that the arrays after them cannot run into each other and give two
    // inputs the same key. They are size_t in native byte order, so a baked mesh is found only by
    // a program with the same layout.
    const size_t counts[3] = {verts.size(), geo.triangles.size(), geo.obstacles.size()};
    put(counts, sizeof counts);
    put(verts.data(), verts.size() * sizeof(float));
    put(geo.triangles.data(), geo.triangles.size() * sizeof(int));
    for (const NavMeshObstacleBox& o : geo.obstacles) {
        // Copied field by field, so padding bytes, whose values are undefined, cannot enter the
        // key.
        const float f[10] = {o.center.x, o.center.y,   o.center.z,   o.size.x,     o.size.y,
                             o.size.z,   o.rotation.x, o.rotation.y, o.rotation.z, o.rotation.w};
        put(f, sizeof f);
    }
    const float settings[7] = {s.agentRadius, s.agentHeight, s.agentClimb,   s.agentSlope,
                               s.cellSize,    s.cellHeight,  s.minRegionArea};
    put(settings, sizeof settings);
    return key;
}

// The meshes built last in this process, newest first.
constexpr size_t kKeptBuilds = 4;
// Shared by every scene in the process, so the meshes outlive the world they were built for.
std::vector<std::pair<std::string, std::vector<unsigned char>>>& KeptBuilds() {
    static std::vector<std::pair<std::string, std::vector<unsigned char>>> kept;
    return kept;
}

// The pointer goes into the kept list and is good only until KeepBuilt or ForgetKeptBuilds changes
// it.
const std::vector<unsigned char>* FindBuilt(const std::string& key) {
    for (const auto& [k, data] : KeptBuilds())
        if (k == key)
            return &data;
    return nullptr;
}

// Copies the bytes, so the caller still owns data. With four kept, a fifth pushes out the one
// added first; being found again does not move an entry forward.
void KeepBuilt(std::string key, const unsigned char* data, int size) {
    auto& kept = KeptBuilds();
    kept.insert(kept.begin(), {std::move(key), std::vector<unsigned char>(data, data + size)});
    if (kept.size() > kKeptBuilds)
        kept.pop_back();
}

// Owns the intermediate results of one build and frees them however the build ends.
struct BuildScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~BuildScratch() {
        // A build that ends early leaves the later pointers null, which these functions accept.
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};
} // namespace

// Member order matters: destruction runs in reverse, so the crowd goes before the query and the
// query before the mesh they both refer to.
struct NavigationScene::Detour {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    // The slots and the largest radius of the current crowd. TryPlace rebuilds the crowd when an
    // agent fits neither limit as it stands.
    int capacity = 0;
    float maxRadius = 0;
    // The preset in force, kept so that Step can notice a change and refresh the agents.
    bool cheap = false;
    // Carried from step to step, because between the two thresholds in Step the earlier answer
    // stands.
    bool bigCrowd = false;
};

NavigationScene::NavigationScene(World* world) : world_(world), dt_(std::make_unique<Detour>()) {
    dt_->filter.setIncludeFlags(kWalkFlag);
    dt_->filter.setExcludeFlags(0);
}

NavigationScene::~NavigationScene() {
    // If the scene goes first, agents must not keep a pointer to it, or their own destructor would
    // call Unregister on a dead object.
    for (NavMeshAgent* a : agents_) {
        a->scene_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

NavigationScene& NavigationScene::For(World* world) {
    return WorldServices::For(world)->Get<NavigationScene>(WorldServices::kNavigationOrder);
}

NavigationScene* NavigationScene::Find(World* world) {
    WorldServices* s = WorldServices::For(world, false);
    return s ? s->Find<NavigationScene>() : nullptr;
}

// Affects all worlds: the next build of any input has to read a baked file or run in full.
void NavigationScene::ForgetKeptBuilds() {
    KeptBuilds().clear();
}

bool NavigationScene::built() const {
    return dt_->mesh != nullptr;
}

// The current mesh stays in use until Install holds a working mesh and query, so a failure on the
// way changes nothing for the agents.
bool NavigationScene::Build(const NavMeshGeometry& geo, const NavMeshBuildSettings& s, std::string* error) {
    auto fail = [error](const std::string& why) { return Fail(error, why); };
    if (geo.triangles.empty() || geo.vertices.empty())
        return fail("the navigation mesh has no ground to build on");
    if (geo.triangles.size() % 3 != 0)
        return fail("the ground triangle list is not a multiple of three indices");
    for (int i : geo.triangles)
        if (i < 0 || static_cast<size_t>(i) >= geo.vertices.size())
            return fail("a ground triangle refers to a vertex that does not exist");
    // Written as negated comparisons so that NaN is refused too; cellSize <= 0 would let it
    // through.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0) ||
        !(s.agentClimb >= 0))
        return fail("navigation build settings need positive cell sizes and agent height");

    std::vector<float> verts;
    verts.reserve(geo.vertices.size() * 3);
    for (Vector3 v : geo.vertices) {
        // The bounds and the grid size are computed from these values, so one infinite vertex
        // would spoil the whole grid.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return fail("a ground vertex is not a finite number");
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    const int nv = static_cast<int>(geo.vertices.size());
    const int nt = static_cast<int>(geo.triangles.size() / 3);

    // A scene is built from the same ground and settings every time it loads (each battle, each camp
    // visit), and a build is the larger part of a battle's start: the meshes built last are kept.
    std::string key = BuildKey(verts, geo, s);
    const std::vector<unsigned char>* kept = FindBuilt(key);
    if (!kept)
        if (std::optional<std::vector<unsigned char>> baked = BakedNavMesh::Load(key)) {
            // Puts the baked mesh in the kept list so the next build of this input needs no file,
            // then looks it up again to get a pointer to the stored copy.
            KeepBuilt(key, baked->data(), static_cast<int>(baked->size()));
            kept = FindBuilt(key);
        }
    if (kept) {
        // Detour takes over the buffer and releases it with its own free function, so it gets a
        // dtAlloc copy and the kept bytes stay intact.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(kept->size()), DT_ALLOC_PERM));
        if (!data)
            return fail("out of memory for the navigation mesh");
        std::memcpy(data, kept->data(), kept->size());
        return Install(data, static_cast<int>(kept->size()), s, error);
    }
    // Counts builds that found neither a kept nor a baked mesh, including those that fail further
    // down.
    ++freshBuilds_;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // From here sizes are whole voxels. Height and radius round up and climb rounds down, so
    // rounding makes the mesh stricter: a radius of 0.5 with cells of 0.2 is 2.5 and becomes 3
    // cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas become counts of cells: 2.0 square units with cells of 0.5 are 2.0 / 0.25 = 8 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight; // room above the highest ground
    // A cell of margin keeps ground that is a line seen from above (a wall face) from giving an empty grid.
    for (int axis : {0, 2}) {
        cfg.bmin[axis] -= cfg.cs;
        cfg.bmax[axis] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0)
        return fail("nothing on the navigation ground is walkable for these agent settings");
    // A grid of 4096 by 4096 cells is exactly the limit and still passes.
    if (static_cast<long>(cfg.width) * cfg.height > kMaxGridCells)
        return fail("the navigation ground is too large for the cell size " + std::to_string(s.cellSize));

    // false turns off the context's logging and timers.
    rcContext ctx(false);
    BuildScratch b;
    b.solid = rcAllocHeightfield();
    if (!b.solid ||
        !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the navigation height field");
    // Starts as zero, Recast's unwalkable area, because the marking call sets only the triangles
    // that are flat enough. It judges slope by the upward normal, which is why AddTriangle turns
    // the winding.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, geo.triangles.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, geo.triangles.data(), areas.data(), nt, *b.solid,
                              cfg.walkableClimb))
        return fail("the navigation ground could not be rasterised");
    // The three filters correct the solid height field in terms of climb and headroom, so they
    // have to run before the compact field is made from it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.chf = rcAllocCompactHeightfield();
    if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return fail("out of memory for the navigation compact height field");
    // Obstacles are cut out before erosion, so agents keep their radius away from them as from edges.
    for (const auto& o : geo.obstacles) {
        // The box is handled through its half size, so the corners lie at plus or minus h around
        // the centre.
        Vector3 h = o.size * 0.5f;
        std::vector<Vector3> corners;
        float ymin = Mathf::Infinity, ymax = Mathf::NegativeInfinity;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose the sign on each axis: i = 5 (binary 101) is the corner
            // at +x, -y, +z.
            Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            Vector3 w = o.center + o.rotation * local;
            corners.push_back(w);
            ymin = std::min(ymin, w.y);
            ymax = std::max(ymax, w.y);
        }
        std::vector<Vector3> hull = Footprint(corners);
        // A box with no width or depth seen from above is a line or a point and covers no ground.
        if (hull.size() < 3)
            continue;
        std::vector<float> poly;
        for (Vector3 p : hull)
            poly.insert(poly.end(), {p.x, ymin, p.z});
        // Ground up to an agent's height below the box is blocked: an agent there would stand inside it.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(hull.size()), ymin - s.agentHeight, ymax,
                             RC_NULL_AREA, *b.chf);
    }
    // Pulls the walkable edges in by the agent's radius, so later stages can treat the agent as a
    // point on the mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf))
        return fail("the navigation walkable area could not be eroded");
    // The regions are grown from the distance field, so it has to be built first.
    if (!rcBuildDistanceField(&ctx, *b.chf) ||
        !rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the navigation regions could not be built");
    b.cset = rcAllocContourSet();
    if (!b.cset || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
        return fail("the navigation contours could not be built");
    b.pmesh = rcAllocPolyMesh();
    if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh))
        return fail("the navigation polygons could not be built");
    // Recast can finish without an error and still leave no polygons, for instance when erosion
    // eats all of a narrow strip.
    if (b.pmesh->npolys == 0)
        return fail("nothing on the navigation ground is walkable for these agent settings");
    b.dmesh = rcAllocPolyMeshDetail();
    if (!b.dmesh || !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *b.dmesh))
        return fail("the navigation detail mesh could not be built");
    // Turns Recast's area mark into the flag the filters test. With area 0 everywhere, crossing
    // any polygon costs the same per unit of length.
    for (int i = 0; i < b.pmesh->npolys; ++i) {
        b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        b.pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = b.pmesh->verts;
    params.vertCount = b.pmesh->nverts;
    params.polys = b.pmesh->polys;
    params.polyAreas = b.pmesh->areas;
    params.polyFlags = b.pmesh->flags;
    params.polyCount = b.pmesh->npolys;
    params.nvp = b.pmesh->nvp;
    params.detailMeshes = b.dmesh->meshes;
    params.detailVerts = b.dmesh->verts;
    params.detailVertsCount = b.dmesh->nverts;
    params.detailTris = b.dmesh->tris;
    params.detailTriCount = b.dmesh->ntris;
    // These three are in world units, unlike the voxel counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, b.pmesh->bmin);
    rcVcopy(params.bmax, b.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail("the navigation mesh data could not be created");
    // Reached by full builds alone, so an input found in the kept list is not written again. A
    // failed write is logged and the mesh is still installed.
    if (const std::string& dir = BakedNavMesh::OutputDirectory(); !dir.empty()) {
        std::string why;
        if (!BakedNavMesh::Write(dir, key, data, size, &why))
            Log::Error("navigation mesh not baked: " + why);
        else
            Log::Info("navigation mesh baked: " + dir + "/" + BakedNavMesh::FileName(key));
    }
    // Has to come before Install, which gives data away and may leave it freed.
    KeepBuilt(std::move(key), data, size);
    return Install(data, size, s, error);
}

// Takes over data, which must come from Detour's allocator. The old mesh is replaced only after
// the new mesh and query are both ready.
bool NavigationScene::Install(unsigned char* data, int size, const NavMeshBuildSettings& s,
                              std::string* error) {
    auto fail = [error](const std::string& why) { return Fail(error, why); };
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA makes the mesh the owner of data. With no mesh object there is no owner,
    // so the buffer is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!mesh)
            dtFree(data);
        return fail("the navigation mesh could not be initialised");
    }
    // Still a local, so a failure here releases the new mesh and leaves the old one in place.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)))
        return fail("the navigation query could not be initialised");

    // The crowd refers to the old mesh: take every agent off it first.
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    // Released from the user down to what it uses: the crowd first, then the old query, and the
    // old mesh last.
    dt_->crowd.reset();
    dt_->query = std::move(query);
    dt_->mesh = std::move(mesh);
    settings_ = s;
    // Changes on each install and clear, so a holder of an older number, such as NavMeshSurface,
    // can tell that its mesh is gone.
    ++meshVersion_;
    // Leaves room to grow: 10 agents get 64 slots and 40 agents get 80.
    RebuildCrowd(std::max(64, static_cast<int>(agents_.size()) * 2), 0.5f);
    return true;
}

// Agents stay registered and keep their destinations, so after the next Install they are placed
// again and walk on.
void NavigationScene::Clear() {
    for (NavMeshAgent* a : agents_)
        a->crowdIndex_ = -1;
    dt_->crowd.reset();
    dt_->query.reset();
    dt_->mesh.reset();
    dt_->capacity = 0;
    ++meshVersion_;
}

// Replaces the crowd with an empty one and places the registered agents again. Capacity and radius
// are first raised to cover all of them, so the TryPlace calls below find a slot and a large
// enough radius and do not start another rebuild.
void NavigationScene::RebuildCrowd(int capacity, float maxRadius) {
    capacity = std::max(capacity, static_cast<int>(agents_.size()) * 2);
    for (NavMeshAgent* a : agents_) {
        maxRadius = std::max(maxRadius, a->radius_);
        a->crowdIndex_ = -1;
    }
    dt_->crowd.reset(dtAllocCrowd());
    // On failure no crowd is left and the indices are already -1, so Step returns at once until a
    // later build succeeds.
    if (!dt_->crowd || !dt_->crowd->init(capacity, maxRadius, dt_->mesh.get())) {
        dt_->crowd.reset();
        return;
    }
    dt_->capacity = capacity;
    dt_->maxRadius = maxRadius;
    // Filter 0 is the one the agents use, since their zeroed parameters select it.
    dt_->crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    // Avoidance presets from coarse (0) to fine (3).
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Starting from preset 0 after it was changed makes no difference, because each round
        // overwrites the same four fields.
        dtObstacleAvoidanceParams p = *dt_->crowd->getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        dt_->crowd->setObstacleAvoidanceParams(i, &p);
    }
    for (NavMeshAgent* a : agents_) {
        a->paramsDirty_ = true;
        // The transform's origin sits baseOffset_ above the mesh, so the offset comes off before
        // the search and goes back on when the position is written.
        if (a->crowdIndex_ < 0)
            TryPlace(a, a->transform()->position() - Vector3(0, a->baseOffset_, 0));
    }
}

void NavigationScene::Register(NavMeshAgent* agent) {
    // Keeps an agent from being listed twice.
    if (agent->scene_ == this)
        return;
    agent->scene_ = this;
    agent->crowdIndex_ = -1;
    agent->written_ = false;
    agents_.push_back(agent);
    // Without a crowd the agent waits in the list, and it is placed when a mesh is installed.
    if (dt_->crowd)
        TryPlace(agent, agent->transform()->position() - Vector3(0, agent->baseOffset_, 0));
}

void NavigationScene::Unregister(NavMeshAgent* agent) {
    if (agent->scene_ != this)
        return;
    RemoveFromCrowd(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
    agent->scene_ = nullptr;
}

void NavigationScene::RemoveFromCrowd(NavMeshAgent* agent) {
    if (agent->crowdIndex_ >= 0 && dt_->crowd)
        dt_->crowd->removeAgent(agent->crowdIndex_);
    // Cleared even when there is no crowd, so the index cannot point into a later one.
    agent->crowdIndex_ = -1;
}

namespace {
// An agent with nowhere to go (arrived, path dropped) or stopped in place: it only needs to be pushed out
// of the agents it overlaps.
bool Idle(const dtCrowdAgent* ag) {
    // A stopped agent carries a request for zero velocity, and Detour keeps the requested velocity
    // in targetPos. A zero vector there therefore means standing still.
    return ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
           (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY && dtVlenSqr(ag->targetPos) == 0);
}
} // namespace

// Rewrites the agent's whole parameter set for its present state. idle_ records which state the
// set was made for, and Step calls this again when that no longer matches or paramsDirty_ is set.
void NavigationScene::PushParams(NavMeshAgent* a) {
    if (a->crowdIndex_ < 0)
        return;
    const bool cheap = dt_->cheap;
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a->crowdIndex_);
    const bool idle = Idle(ag);
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = a->radius_;
    p.height = a->height_;
    p.maxAcceleration = a->acceleration_;
    p.maxSpeed = a->speed_;
    p.separationWeight = 2.0f;
    if (idle) {
        // Most of a battle's units stand at the wall or at their target. Sampling avoidance velocities for
        // them was the crowd's largest cost and could slide a unit that stands still; steering and path
        // optimisation do nothing without a target. Collisions still push them apart, which needs only the
        // neighbours that can touch them.
        p.collisionQueryRange = a->radius_ + dt_->maxRadius;
        p.pathOptimizationRange = a->radius_ * (cheap ? 15.0f : 30.0f);
        p.updateFlags = 0;
    } else {
        // A radius of 0.5 looks 6 units around for neighbours, or 3 with the cheap preset.
        p.collisionQueryRange = a->radius_ * (cheap ? 6.0f : 12.0f);
        p.pathOptimizationRange = a->radius_ * (cheap ? 15.0f : 30.0f);
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION;
        if (!cheap)
            p.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
        // In a big crowd the walkers only keep apart (separation and collisions): sampling avoidance
        // velocities for hundreds of them costs more than the rest of their steering together.
        if (a->avoidance_ != ObstacleAvoidanceType::NoObstacleAvoidance && !dt_->bigCrowd) {
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            // The enum values 1 to 4 map to presets 0 to 3 from RebuildCrowd, so medium quality
            // (2) uses preset 1. The cheap preset uses 0 for everyone.
            p.obstacleAvoidanceType =
                cheap ? 0 : static_cast<unsigned char>(static_cast<int>(a->avoidance_) - 1);
        }
        // The walls near an agent were gathered for the short idle range; gather them again at full range.
        if (a->idle_)
            ag->boundary.reset();
    }
    dt_->crowd->updateAgentParameters(a->crowdIndex_, &p);
    a->idle_ = idle;
    a->paramsDirty_ = false;
}

// Expects an agent outside the crowd and a point at mesh height, without the base offset. On
// success the agent is in the crowd, its transform is moved onto the mesh unless updatePosition_
// is off, and a waiting destination is planned.
bool NavigationScene::TryPlace(NavMeshAgent* a, Vector3 at) {
    if (!dt_->crowd)
        return false;
    // The largest radius is fixed when a crowd is initialised, so a bigger agent needs a new one.
    if (a->radius_ > dt_->maxRadius) {
        RebuildCrowd(dt_->capacity, a->radius_); // places every agent, this one included
        return a->crowdIndex_ >= 0;
    }
    float pos[3], nearest[3];
    Copy(pos, at);
    dtPolyRef ref = 0;
    dt_->query->findNearestPoly(pos, kPlaceExtents, &dt_->filter, &ref, nearest);
    // No mesh within 2 units on each axis: the agent keeps waiting and Step tries again next
    // frame.
    if (!ref)
        return false;
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = a->radius_;
    p.height = a->height_;
    p.maxSpeed = a->speed_;
    p.maxAcceleration = a->acceleration_;
    p.collisionQueryRange = a->radius_ * 12.0f;
    p.pathOptimizationRange = a->radius_ * 30.0f;
    int idx = dt_->crowd->addAgent(nearest, &p);
    // The crowd is full. The rebuild doubles its slots and places the registered agents, so the
    // result is read from the index.
    if (idx < 0) {
        RebuildCrowd(dt_->capacity * 2, dt_->maxRadius);
        return a->crowdIndex_ >= 0;
    }
    a->crowdIndex_ = idx;
    // Replaces the parameters just given with those for the agent's state. It has no target yet
    // and counts as idle; if a path follows, Step notices the change and pushes the walking set.
    PushParams(a);
    if (a->updatePosition_) {
        a->transform()->SetPosition(V(nearest) + Vector3(0, a->baseOffset_, 0));
        // Read back instead of storing the requested value, because the transform may return it
        // slightly rounded and Step compares against this to detect moves by hand.
        a->lastWritten_ = a->transform()->position();
        a->written_ = true;
    }
    if (a->hasDestination_ && !a->arrived_) {
        if (a->isStopped_)
            dt_->crowd->resetMoveTarget(idx);
        RequestPath(a, false);
        // The path was planned for its status. The zero velocity request has to follow it, or the
        // agent would start walking.
        if (a->isStopped_) {
            float zero[3] = {0, 0, 0};
            dt_->crowd->requestMoveVelocity(idx, zero);
        }
    }
    return true;
}

// Plans at once and writes the result straight into the crowd agent instead of using the crowd's
// path queue, so pathStatus_ is right when this returns. The agent must be in the crowd. A partial
// path also returns true.
bool NavigationScene::RequestPath(NavMeshAgent* a, bool allowSmallMove) {
    dtCrowd* crowd = dt_->crowd.get();
    dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
    dtNavMeshQuery* q = dt_->query.get();
    float target[3], endPos[3];
    Copy(target, a->destination_);
    dtPolyRef endRef = 0;
    q->findNearestPoly(target, kTargetExtents, &dt_->filter, &endRef, endPos);
    // Without mesh near the target or a polygon under the agent, the old target is dropped too, so
    // the agent does not walk on to a place no longer wanted.
    if (!endRef || !ag->corridor.getFirstPoly()) {
        a->pathStatus_ = NavMeshPathStatus::PathInvalid;
        crowd->resetMoveTarget(a->crowdIndex_);
        return false;
    }
    // A target off the mesh by more than the clearance kept from edges cannot be reached.
    bool offMesh = FlatDistance(V(endPos), a->destination_) > settings_.agentRadius + settings_.cellSize * 2;

    // A target that moved a little is dragged along the mesh instead of planning from scratch.
    if (allowSmallMove && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        a->pathStatus_ == NavMeshPathStatus::PathComplete && !offMesh &&
        FlatDistance(V(endPos), V(ag->targetPos)) < 1.5f) {
        // The drag counts only if the corridor really ends at the new point, within 0.01 and on
        // the expected polygon. Otherwise, as when a wall lies between, the full search below
        // runs.
        if (ag->corridor.moveTargetPosition(endPos, q, &dt_->filter) &&
            FlatDistance(V(ag->corridor.getTarget()), V(endPos)) < 0.01f &&
            ag->corridor.getLastPoly() == endRef) {
            ag->targetRef = endRef;
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            return true;
        }
    }

    dtPolyRef path[kMaxPath];
    int npath = 0;
    dtStatus st = q->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, endPos, &dt_->filter, path,
                              &npath, kMaxPath);
    if (dtStatusFailed(st) || npath == 0) {
        a->pathStatus_ = NavMeshPathStatus::PathInvalid;
        crowd->resetMoveTarget(a->crowdIndex_);
        return false;
    }
    // When the target cannot be reached, Detour returns the route to the polygon nearest to it, so
    // the last polygon is not endRef.
    bool partial = path[npath - 1] != endRef;
    float goal[3];
    if (partial)
        q->closestPointOnPoly(path[npath - 1], endPos, goal, nullptr);
    else
        dtVcopy(goal, endPos);
    ag->corridor.setCorridor(goal, path, npath);
    // Makes the crowd gather the walls around the agent again for the new route.
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path[npath - 1];
    dtVcopy(ag->targetPos, goal);
    // These fields are left as the crowd would leave them after finishing a request of its own: a
    // valid target, no replan due and no queue entry to wait for.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    a->pathStatus_ = partial || offMesh ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// destination_ must already be set. The flags are stored even when the agent is not placed, so
// TryPlace can plan the path later.
bool NavigationScene::AgentSetDestination(NavMeshAgent* a) {
    a->hasDestination_ = true;
    a->arrived_ = false;
    if (a->crowdIndex_ < 0)
        return false;
    if (a->isStopped_) {
        // Plan now for the status; walk only once resumed.
        bool ok = RequestPath(a, false);
        float zero[3] = {0, 0, 0};
        // Has to come after RequestPath, which marks the target valid and would set the agent
        // walking.
        dt_->crowd->requestMoveVelocity(a->crowdIndex_, zero);
        return ok;
    }
    return RequestPath(a, true);
}

void NavigationScene::SettleCarry(NavMeshAgent* a) {
    if (sinceCrowdStep_ <= 0 || a->crowdIndex_ < 0 || !a->updatePosition_ || !a->written_)
        return;
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a->crowdIndex_);
    if (ag->active)
        Copy(ag->npos, a->lastWritten_ - Vector3(0, a->baseOffset_, 0));
}

void NavigationScene::AgentSetStopped(NavMeshAgent* a, bool stopped) {
    if (a->crowdIndex_ < 0)
        return;
    if (stopped) {
        SettleCarry(a);
        float zero[3] = {0, 0, 0};
        dt_->crowd->requestMoveVelocity(a->crowdIndex_, zero);
    } else if (a->hasDestination_ && !a->arrived_) {
        // Stopping replaced the crowd's target with a velocity request, so walking on takes a new
        // path from the present position.
        RequestPath(a, false);
    }
}

void NavigationScene::AgentResetPath(NavMeshAgent* a) {
    SettleCarry(a);
    a->hasDestination_ = false;
    a->arrived_ = false;
    a->pathStatus_ = NavMeshPathStatus::PathInvalid;
    if (a->crowdIndex_ >= 0)
        dt_->crowd->resetMoveTarget(a->crowdIndex_);
}

// position is at mesh height, without the base offset. Removing and adding the agent drops its old
// velocity and corridor, and TryPlace plans again towards a destination not yet reached. If no
// mesh is near, the transform still goes there and the agent waits outside the crowd.
bool NavigationScene::AgentWarp(NavMeshAgent* a, Vector3 position) {
    if (!dt_->crowd)
        return false;
    RemoveFromCrowd(a);
    a->written_ = false;
    bool placed = TryPlace(a, position);
    if (!placed && a->updatePosition_)
        a->transform()->SetPosition(position + Vector3(0, a->baseOffset_, 0));
    return placed;
}

Vector3 NavigationScene::AgentVelocity(const NavMeshAgent* a, bool desired) const {
    if (a->crowdIndex_ < 0 || !dt_->crowd)
        return {};
    const dtCrowdAgent* ag = dt_->crowd->getAgent(a->crowdIndex_);
    // dvel is the velocity steering asks for, vel the one the agent really has.
    return V(desired ? ag->dvel : ag->vel);
}

void NavigationScene::AgentSetVelocity(NavMeshAgent* a, Vector3 v) {
    if (a->crowdIndex_ < 0 || !dt_->crowd)
        return;
    SettleCarry(a);
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a->crowdIndex_);
    // Overwrites the actual, the steered and the desired velocity together, so both values
    // AgentVelocity can report change at once.
    Copy(ag->vel, v);
    Copy(ag->nvel, v);
    Copy(ag->dvel, v);
}

bool NavigationScene::AgentOnMesh(const NavMeshAgent* a) const {
    if (a->crowdIndex_ < 0 || !dt_->crowd)
        return false;
    // Having an index is not enough, as the crowd can mark an agent invalid when it loses its
    // polygon.
    return dt_->crowd->getAgent(a->crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

Vector3 NavigationScene::AgentPosition(const NavMeshAgent* a) const {
    if (a->crowdIndex_ < 0 || !dt_->crowd)
        return a->transform()->position();
    // The place at the crowd's last step, which the transform can be ahead of until the next one.
    return V(dt_->crowd->getAgent(a->crowdIndex_)->npos);
}

// Adds up the straight legs along the corridor, so a route round a corner with legs of 3 and 4
// gives 7 and not the direct 5.
float NavigationScene::AgentRemainingDistance(const NavMeshAgent* a) const {
    if (a->crowdIndex_ < 0 || !dt_->crowd || !a->hasDestination_ || a->arrived_)
        return 0;
    const dtCrowdAgent* ag = dt_->crowd->getAgent(a->crowdIndex_);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0)
        return 0;
    float pts[kMaxPath * 3];
    int n = 0;
    dt_->query->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), pts, nullptr,
                                 nullptr, &n, kMaxPath);
    float total = 0;
    for (int i = 1; i < n; ++i)
        total += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
    return total;
}

bool NavigationScene::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) const {
    hit = NavMeshHit{};
    if (!dt_->mesh || !(maxDistance > 0))
        return false;
    float c[3], ext[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
    Copy(c, source);
    dtPolyRef ref = 0;
    dt_->query->findNearestPoly(c, ext, &dt_->filter, &ref, nearest);
    if (!ref)
        return false;
    // The search covers a box, whose corners are further away than maxDistance. With a limit of 1,
    // a point offset by (0.9, 0, 0.9) is about 1.27 away and is refused.
    float d = Vector3::Distance(V(nearest), source);
    if (d > maxDistance)
        return false;
    hit.position = V(nearest);
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Plans like RequestPath but from a free point and without touching an agent. It fails when there
// is no mesh within 2 units of the start or 5 of the target on each axis.
bool NavigationScene::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.ClearCorners();
    if (!dt_->mesh)
        return false;
    dtNavMeshQuery* q = dt_->query.get();
    float a[3], b[3], startPos[3], endPos[3];
    Copy(a, from);
    Copy(b, to);
    dtPolyRef startRef = 0, endRef = 0;
    q->findNearestPoly(a, kPlaceExtents, &dt_->filter, &startRef, startPos);
    q->findNearestPoly(b, kTargetExtents, &dt_->filter, &endRef, endPos);
    if (!startRef || !endRef)
        return false;
    dtPolyRef polys[kMaxPath];
    int npolys = 0;
    if (dtStatusFailed(
            q->findPath(startRef, endRef, startPos, endPos, &dt_->filter, polys, &npolys, kMaxPath)) ||
        npolys == 0)
        return false;
    bool partial = polys[npolys - 1] != endRef;
    float goal[3];
    if (partial)
        q->closestPointOnPoly(polys[npolys - 1], endPos, goal, nullptr);
    else
        dtVcopy(goal, endPos);
    float pts[kMaxPath * 3];
    int n = 0;
    // Turns the chain of polygons into the few corner points where a straight walk has to bend.
    q->findStraightPath(startPos, goal, polys, npolys, pts, nullptr, nullptr, &n, kMaxPath);
    for (int i = 0; i < n; ++i)
        path.corners.push_back(V(&pts[i * 3]));
    // The same limit as in RequestPath: with the default settings 0.5 + 0.2 * 2 = 0.9 units.
    bool offMesh = FlatDistance(V(endPos), to) > settings_.agentRadius + settings_.cellSize * 2;
    path.status = partial || offMesh ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Agents are brought up to date before time is looked at, so placement, moves by hand and new
// settings take effect even while the game is paused.
void NavigationScene::Step() {
    if (!dt_->crowd)
        return;
    const NavCrowdSettings settings = NavMesh::crowdSettings();
    const int agents = static_cast<int>(agents_.size());
    // Two thresholds stop the mode from flickering. With a limit of 150 it starts at 151 agents
    // and ends at 112, since 112 * 4 = 448 is below 450; from 113 to 150 the earlier mode stays.
    if (settings.cheapAboveAgents <= 0)
        dt_->bigCrowd = false;
    else if (agents > settings.cheapAboveAgents)
        dt_->bigCrowd = true;
    else if (agents * 4 < settings.cheapAboveAgents * 3)
        dt_->bigCrowd = false;
    const bool cheap = settings.cheapAvoidance || dt_->bigCrowd;
    if (cheap != dt_->cheap) {
        dt_->cheap = cheap;
        for (NavMeshAgent* a : agents_)
            a->paramsDirty_ = true;
    }
    // Place waiting agents, follow transforms moved by hand, take new settings.
    std::vector<NavMeshAgent*> snapshot = agents_;
    for (NavMeshAgent* a : snapshot) {
        // The loop runs over a copy because agents_ may change meanwhile; an agent that has left
        // the scene is skipped.
        if (a->scene_ != this)
            continue;
        if (a->crowdIndex_ < 0) {
            TryPlace(a, a->transform()->position() - Vector3(0, a->baseOffset_, 0));
            continue;
        }
        // 1e-8 is a squared length, so a move of more than 0.0001 units counts as made by hand.
        // Without it, rounding could warp agents again and again.
        if (a->updatePosition_ && a->written_ &&
            (a->transform()->position() - a->lastWritten_).sqrMagnitude() > 1e-8f) {
            AgentWarp(a, a->transform()->position() - Vector3(0, a->baseOffset_, 0));
            continue;
        }
        // An agent becomes idle or starts walking without setting paramsDirty_, for example on
        // arrival, so the state is compared each frame.
        if (a->paramsDirty_ || a->idle_ != Idle(dt_->crowd->getAgent(a->crowdIndex_)))
            PushParams(a);
    }
    float dt = Time::deltaTime();
    if (dt <= 0)
        return;
    // Steering is most of a battle's navigation cost and changes little within a frame or two, so the
    // crowd steers at its own rate over the time gone since its last step.
    sinceCrowdStep_ += dt;
    const int rate = dt_->bigCrowd && settings.bigCrowdStepsPerSecond > 0 ? settings.bigCrowdStepsPerSecond
                                                                          : settings.stepsPerSecond;
    // A rate of 0 gives a step of 0, and the test below then lets the crowd update every frame.
    const float step = rate > 0 ? 1.0f / static_cast<float>(rate) : 0;
    // At 20 steps a second and frames of 0.016, the sums 0.016, 0.032 and 0.048 only carry the
    // agents, and the crowd updates at 0.064. The small margin lets a sum just under the step
    // count as reached.
    if (sinceCrowdStep_ + 1e-4f < step) {
        for (NavMeshAgent* a : agents_)
            if (a->crowdIndex_ >= 0)
                WriteBack(a, dt, sinceCrowdStep_);
        return;
    }
    // Gets the whole time gathered and not the nominal step, so no game time is lost.
    dt_->crowd->update(sinceCrowdStep_, nullptr);
    sinceCrowdStep_ = 0;
    // dt stays the frame's time, since the turning for earlier frames was already done while the
    // agents were carried.
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0)
            WriteBack(a, dt, 0);
}

// Writes the crowd's position and heading to the agent's transform after dt of game time. ahead > 0 on
// the frames between the crowd's steps: a walking agent is carried that far along its velocity, and
// arrival waits for the crowd's next step.
void NavigationScene::WriteBack(NavMeshAgent* a, float dt, float ahead) {
    dtCrowdAgent* ag = dt_->crowd->getEditableAgent(a->crowdIndex_);
    if (!ag->active)
        return;
    Transform* t = a->transform();
    const Vector3 vel = V(ag->vel);
    if (a->updatePosition_) {
        // The carry is flat, so the height stays that of the last crowd step until the next one.
        Vector3 at = V(ag->npos);
        if (ahead > 0 && a->hasDestination_ && !a->arrived_ && !a->isStopped_)
            at += Vector3(vel.x, 0, vel.z) * ahead;
        const Vector3 want = at + Vector3(0, a->baseOffset_, 0);
        // Most of a battle's units stand still; writing their place again would move them by the rounding
        // of the parent's inverse and count as a move for everything that follows transforms.
        if (!a->written_ || want != a->lastWanted_ || t->position() != a->lastWritten_) {
            t->SetPosition(want);
            a->lastWritten_ = t->position();
            a->lastWanted_ = want;
        }
        a->written_ = true;
    }
    // Compares squares: at a flat speed of 0.1 or less the object keeps its heading, as the
    // direction of so small a velocity is unsteady.
    if (a->updateRotation_ && vel.x * vel.x + vel.z * vel.z > 0.01f) {
        // With x first, +z is 0 degrees and +x is 90. At 120 degrees a second a frame of 0.016
        // turns at most 1.92 degrees.
        float want = std::atan2(vel.x, vel.z) * Mathf::Rad2Deg;
        float yaw = Mathf::MoveTowardsAngle(t->eulerAngles().y, want, a->angularSpeed_ * dt);
        // Sets the whole rotation, so pitch and roll become zero.
        t->SetRotation(Quaternion::Euler(0, yaw, 0));
    }
    // Arrival: within the stopping distance of the end of the path.
    if (ahead > 0 || !a->hasDestination_ || a->arrived_ || a->isStopped_ ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID)
        return;
    if (ag->ncorners > 0 && !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        return; // the end is further than the corners the crowd looks at
    // Sums the flat legs from the agent through the corners the crowd holds. With no corners the
    // sum is 0 and the agent counts as arrived.
    float left = 0;
    const float* from = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
        left += dtVdist2D(from, &ag->cornerVerts[i * 3]);
        from = &ag->cornerVerts[i * 3];
    }
    if (left <= std::max(a->stoppingDistance_, kArriveDistance)) {
        // hasDestination_ stays set, so destination() still gives the goal. Dropping the target
        // makes the agent idle, and zero velocities keep it from gliding on.
        a->arrived_ = true;
        dt_->crowd->resetMoveTarget(a->crowdIndex_);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

} // namespace engine

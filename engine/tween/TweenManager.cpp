/*
 * Keeps the list of running tweens and advances the top-level ones when the world's tween phase
 * calls Update. Add hooks the manager into the current world first, through a system whose lambda
 * owns a WorldLink. Destroying that system destroys the link, which clears the list. Nodes that
 * die during a pass stay listed until Compact runs at its end, so queries skip killed and nested
 * nodes themselves.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
bool g_managerAlive = false;
} // namespace

// Lives inside the world's tween system: when the world ends, the system goes and takes the tweens with it.
struct TweenManager::WorldLink {
    // Number of the hook-up this link belongs to. A link of an earlier world that dies after a
    // newer hook-up no longer matches and leaves the newer world's tweens alone.
    int generation;
    explicit WorldLink(int g) : generation(g) {}
    ~WorldLink() {
        if (!g_managerAlive)
            return;
        TweenManager& m = TweenManager::Instance();
        if (m.linkGeneration_ == generation) {
            m.Clear();
            m.world_ = nullptr;
        }
    }
};

TweenManager& TweenManager::Instance() {
    struct Holder {
        TweenManager manager;
        // A world can outlive this static object, so the flag tells late WorldLinks that the
        // manager is gone. The destructor body lowers it before the manager member is destroyed.
        Holder() { g_managerAlive = true; }
        ~Holder() { g_managerAlive = false; }
    };
    static Holder holder;
    return holder.manager;
}

void TweenManager::EnsureTicking() {
    World* w = World::Current();
    if (!w)
        return;
    // Both checks are needed: a new world may reuse the address of the old one, but the weak link
    // expires with the old world's system.
    if (!link_.expired() && world_ == w)
        return;
    auto link = std::make_shared<WorldLink>(++linkGeneration_);
    link_ = link;
    world_ = w;
    w->AddSystem(FramePhase::Tweens,
                 [link] { TweenManager::Instance().Update(Time::unscaledDeltaTime(), Time::deltaTime()); });
}

void TweenManager::Add(std::shared_ptr<TweenNode> node) {
    EnsureTicking();
    active_.push_back(std::move(node));
}

void TweenManager::Update(float realDelta, float scaledDelta) {
    // A callback that calls Update again would advance the nodes twice in one pass, so the inner
    // call returns.
    if (updating_)
        return;
    updating_ = true;
    // Tweens made during this pass wait for the next frame; the vector may grow, so walk by index. A node
    // stays owned by the vector until the compaction below.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenNode* node = active_[i].get();
        if (node->killed || node->parent)
            continue;
        try {
            node->Advance(realDelta, scaledDelta);
        } catch (const std::exception& e) {
            Log::Error(std::string("tween stopped: its callback failed: ") + e.what());
            // Abandon marks the node killed without calling onKill, so a failing callback stops
            // only its own tween and the pass goes on.
            node->Abandon();
        } catch (...) {
            Log::Error("tween stopped: its callback failed");
            node->Abandon();
        }
    }
    updating_ = false;
    Compact();
}

void TweenManager::Compact() {
    auto dead = [](const std::shared_ptr<TweenNode>& n) { return n->killed || n->parent; };
    // Handles can keep a killed node alive, and a callback may capture a handle to its own node.
    // Emptying the callbacks breaks that cycle. Nodes that were given a parent leave the list with
    // their callbacks intact.
    for (auto& n : active_)
        if (n->killed)
            n->ReleaseCallbacks();
    active_.erase(std::remove_if(active_.begin(), active_.end(), dead), active_.end());
}

int TweenManager::KillByTarget(const Object* target, bool complete) {
    if (!target)
        return 0;
    // Kill runs callbacks that may add tweens and so reallocate active_, hence the separate list,
    // which also keeps each match alive.
    std::vector<std::shared_ptr<TweenNode>> matches;
    for (const auto& n : active_)
        if (!n->killed && !n->parent && n->DrivesTarget(target))
            matches.push_back(n);
    for (auto& n : matches)
        n->Kill(complete);
    return static_cast<int>(matches.size());
}

void TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenNode>> all;
    for (const auto& n : active_)
        if (!n->killed && !n->parent)
            all.push_back(n);
    for (auto& n : all)
        n->Kill(complete);
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(),
                                             [](const auto& n) { return !n->killed && !n->parent; }));
}

void TweenManager::Clear() {
    // The list is taken out first, so a tween added while captured objects are being freed cannot
    // disturb the loop.
    auto all = std::move(active_);
    active_.clear();
    for (auto& n : all) {
        n->Abandon();
        n->ReleaseCallbacks();
    }
}

} // namespace engine

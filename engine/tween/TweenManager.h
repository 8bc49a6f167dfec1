#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine {

class Object;
class World;

// Runs every top-level tween once per frame, in the world's tween phase. A tween registers itself here
// when it is made; the manager hooks itself into the running world on first use and drops every tween when
// that world ends.
class TweenManager {
public:
    static TweenManager& Instance();

    void Add(std::shared_ptr<TweenNode> node);
    // One frame: unscaled tweens advance by real time, the others by scaled time.
    void Update(float realDelta, float scaledDelta);

    // Kills every top-level tween that drives this object (or one of its components), also through a
    // nested tween of a sequence. Returns how many were killed.
    int KillByTarget(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    // Live top-level tweens (sequences count once).
    size_t ActiveCount() const;
    // Drops every tween without firing anything.
    void Clear();

private:
    TweenManager() = default;
    void EnsureTicking();
    void Compact();

    struct WorldLink;
    std::vector<std::shared_ptr<TweenNode>> active_;
    std::weak_ptr<WorldLink> link_;
    World* world_ = nullptr;
    int linkGeneration_ = 0;
    bool updating_ = false;
};

} // namespace engine

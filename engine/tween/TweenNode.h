#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart, // every pass plays from the start
    Yoyo,    // every other pass plays backwards
};

// The running state of one tween or sequence, shared by its handles and the tween manager. Game code uses
// the Tween and Sequence handles; this is the engine side.
//
// Timeline: after `delay` seconds the tween plays `loops` passes of `LoopDuration()` seconds each (-1 loops:
// endless). Inside a sequence, a tween is driven by the sequence's playhead instead of by frame time.
class TweenNode {
public:
    // Frame steps summed in floating point land a hair short of authored times; anything this close counts.
    static constexpr double kTimeEpsilon = 1e-5;
    // Most loop passes one frame step plays through; a longer jump skips the passes in between.
    static constexpr int kMaxLoopPassesPerStep = 100;

    TweenNode() = default;
    virtual ~TweenNode();
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // Settings (fixed before the tween starts, except pause and time scale).
    float delay = 0;
    float timeScale = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::kDefaultOvershoot;
    bool unscaled = false;
    bool playing = true;
    bool relative = false;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool killed = false;
    bool started = false;
    bool completed = false;
    double position = 0; // on the timeline, delay excluded
    float delayElapsed = 0;
    TweenNode* parent = nullptr; // the sequence this tween was added to

    // The object the tween drives (kill-by-target) and an object it is linked to; the tween stops, without
    // completing, when either is destroyed.
    void SetTarget(Object* object);
    void SetLink(GameObject* object);
    bool HasTarget() const { return target_.id().valid(); }
    bool IsTargetOf(const Object* object) const;
    // True when this tween, or a tween nested in it, drives the object.
    virtual bool DrivesTarget(const Object* object) const { return IsTargetOf(object); }
    bool TargetsAlive() const;

    virtual double LoopDuration() const = 0;
    bool Endless() const { return loops < 0; }
    // Length of the whole timeline, delay excluded; endless tweens count one pass inside sequences.
    double Total() const;
    // Room the tween takes inside a sequence: delay plus every pass.
    double NestedSpan() const;

    TweenNode* Root();
    // True once this tween or the sequence holding it has been killed or lost its target.
    bool Stopping();

    // One frame of a running top-level tween.
    void Advance(float realDelta, float scaledDelta);
    // Moves the playhead to pos and renders it; true when it reached the end of the timeline.
    bool Goto(double pos);
    // Puts a tween inside a sequence back to its start values for the sequence's next pass.
    virtual void Rewind();
    // Jumps to the end (firing completion) and stops.
    void Complete();
    // Stops; with complete, jumps to the end first.
    void Kill(bool complete);
    // Stops and fires nothing: the world it ran in is gone.
    void Abandon();
    // Drops every callback, so captured objects (and handles captured by them) are freed.
    virtual void ReleaseCallbacks();

    // From-tweens: start from the given end value (or current + end when relative) and play to the current
    // value. Only value tweens support it.
    virtual void MakeFrom(bool isRelative);

protected:
    // Captures start values the first time the tween is rendered.
    virtual void Startup() {}
    // Renders the content between two times of one pass, already turned for yoyo passes: `to` is where the
    // playhead ends; `from` is where it was (-1 when the pass starts afresh).
    virtual void RenderSegment(double from, double to) = 0;
    // Called when a restarting loop begins its next pass.
    virtual void BeginRestartPass() {}
    // Called once when the tween stops for good.
    virtual void OnKilled() {}

public:
    void Fire(const std::function<void()>& callback);

private:
    struct Where {
        int64_t loop;
        double local;
    };
    Where Locate(double pos) const;
    void Segment(int64_t loop, double fromLocal, double toLocal);
    void FinishAsKilled();

    Ref<Object> target_;
    Ref<GameObject> link_;
    bool linkBroken_ = false;
    bool freshPass_ = false;
};

} // namespace engine

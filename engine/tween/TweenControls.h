#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

namespace engine {

// The settings and controls shared by tween and sequence handles. Every setter returns the handle, so a
// tween reads as one line: `Tween::Move(t, end, 0.3f).SetEase(Ease::OutBack).OnComplete(fn)`.
//
// A handle is cheap to copy; copies drive the same tween. A handle to a finished or killed tween stays
// valid and does nothing. Settings that shape the timeline (delay, loops) must be made before the tween
// starts or is added to a sequence.
template <typename Self> class TweenControls {
public:
    bool IsActive() const { return node_ && !node_->killed; }
    // Running, or waiting out its delay; false when paused, finished or killed.
    bool IsPlaying() const {
        if (!IsActive())
            return false;
        const TweenNode* root = node_->parent ? RootOf(node_.get()) : node_.get();
        return root->playing && !root->killed && !node_->completed;
    }
    bool IsComplete() const { return node_ && node_->completed; }
    // Seconds played on the timeline, delay excluded.
    float Elapsed() const { return node_ ? static_cast<float>(node_->position) : 0; }
    // One pass, delay excluded.
    float Duration() const { return node_ ? static_cast<float>(node_->LoopDuration()) : 0; }

    Self SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot) {
        return Set([&](TweenNode& n) {
            n.ease = ease;
            n.overshoot = overshoot;
        });
    }
    Self SetDelay(float seconds) {
        return Set([&](TweenNode& n) { n.delay = seconds > 0 ? seconds : 0; });
    }
    // loops: how many passes; -1 repeats without end.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([&](TweenNode& n) {
            n.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            n.loopType = type;
        });
    }
    // true: plays on real time, so it runs while the game's time scale is 0.
    Self SetUpdate(bool unscaledTime) {
        return Set([&](TweenNode& n) { n.unscaled = unscaledTime; });
    }
    // The tween's own speed factor on top of the time it follows.
    Self SetTimeScale(float scale) {
        return Set([&](TweenNode& n) { n.timeScale = scale > 0 ? scale : 0; });
    }
    // The end value is an offset from the start value.
    Self SetRelative(bool isRelative = true) {
        return Set([&](TweenNode& n) { n.relative = isRelative; });
    }
    // The object this tween drives: kill-by-target finds it, and it stops when the object is destroyed.
    Self SetTarget(Object* target) {
        return Set([&](TweenNode& n) { n.SetTarget(target); });
    }
    // Stops the tween (without completing it) when this object is destroyed.
    Self SetLink(GameObject* object) {
        return Set([&](TweenNode& n) { n.SetLink(object); });
    }

    Self OnStart(std::function<void()> fn) {
        return Set([&](TweenNode& n) { n.onStart = std::move(fn); });
    }
    Self OnUpdate(std::function<void()> fn) {
        return Set([&](TweenNode& n) { n.onUpdate = std::move(fn); });
    }
    // After every pass of a looping tween, the last one included.
    Self OnStepComplete(std::function<void()> fn) {
        return Set([&](TweenNode& n) { n.onStepComplete = std::move(fn); });
    }
    Self OnComplete(std::function<void()> fn) {
        return Set([&](TweenNode& n) { n.onComplete = std::move(fn); });
    }
    // When the tween stops for good: completed, killed or its target destroyed.
    Self OnKill(std::function<void()> fn) {
        return Set([&](TweenNode& n) { n.onKill = std::move(fn); });
    }

    Self Pause() {
        return Set([](TweenNode& n) { n.playing = false; });
    }
    Self Play() {
        return Set([](TweenNode& n) { n.playing = true; });
    }
    // Stops the tween; with complete, it first jumps to its end values and fires its completion.
    void Kill(bool complete = false) const {
        if (node_)
            node_->Kill(complete);
    }
    // Jumps to the end values, fires the completion and stops.
    void Complete() const {
        if (node_)
            node_->Complete();
    }

    const std::shared_ptr<TweenNode>& node() const { return node_; }

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenNode> node) : node_(std::move(node)) {}

    template <typename F> Self Set(F&& apply) {
        if (node_ && !node_->killed)
            apply(*node_);
        return static_cast<Self&>(*this);
    }
    static const TweenNode* RootOf(const TweenNode* n) {
        while (n->parent)
            n = n->parent;
        return n;
    }

    std::shared_ptr<TweenNode> node_;
};

} // namespace engine

/*
 * Moves one tween along its timeline and decides which callbacks fire on the way. Advance turns
 * frame time into a position, after using up the delay, and passes it to Goto. Goto splits the
 * step into loop passes with Locate and hands each stretch to Segment, which mirrors yoyo passes
 * before the subclass renders them. Callbacks may kill the tween, so killed is tested again after
 * the ones that more work follows. A lost target is recorded on the root, and Advance or Complete
 * there does the killing.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Component.h"

namespace engine {

TweenNode::~TweenNode() = default;

void TweenNode::SetTarget(Object* object) {
    target_ = Ref<Object>(object);
}

void TweenNode::SetLink(GameObject* object) {
    link_ = Ref<GameObject>(object);
}

// Matches the target itself or, when the target is a component, the game object it sits on. Asking
// with a game object therefore finds a tween that drives its transform.
bool TweenNode::IsTargetOf(const Object* object) const {
    if (!object)
        return false;
    Object* t = target_.get();
    if (!t)
        return false;
    if (t == object)
        return true;
    auto* c = dynamic_cast<Component*>(t);
    return c && c->gameObject() == object;
}

bool TweenNode::TargetsAlive() const {
    // A valid id whose reference no longer resolves means the object was destroyed. A target that
    // was never set has no valid id and does not stop the tween.
    if (target_.id().valid() && !target_)
        return false;
    if (link_.id().valid() && !link_)
        return false;
    return true;
}

// Three passes of 0.5 s give 1.5. An endless tween gives infinity at top level but a single pass
// under a parent, and a pass of no length gives 0 whatever the loop count.
double TweenNode::Total() const {
    const double d = LoopDuration();
    if (d <= 0)
        return 0;
    if (Endless())
        return parent ? d : std::numeric_limits<double>::infinity();
    return d * std::max(1, loops);
}

// A delay of 0.2 and two passes of 0.5 take 1.2 s. Endless loops are stored as -1, which max turns
// into one pass.
double TweenNode::NestedSpan() const {
    const double d = std::max(0.0, LoopDuration());
    return std::max(0.0f, delay) + d * std::max(1, loops);
}

TweenNode* TweenNode::Root() {
    TweenNode* n = this;
    while (n->parent)
        n = n->parent;
    return n;
}

bool TweenNode::Stopping() {
    TweenNode* r = Root();
    return killed || r->killed || r->linkBroken_;
}

void TweenNode::Fire(const std::function<void()>& callback) {
    if (callback)
        callback();
}

// Turns a timeline position into a pass index and a time within that pass. A boundary belongs to
// the pass that follows, except at the very end: with three passes of 0.5, position 1.0 gives pass
// 2 at 0, while 1.5 gives pass 2 at 0.5.
TweenNode::Where TweenNode::Locate(double pos) const {
    const double d = LoopDuration();
    if (d <= 0)
        return {0, 0};
    const double total = Total();
    if (std::isfinite(total) && pos >= total - kTimeEpsilon) {
        const int passes = Endless() ? 1 : std::max(1, loops);
        return {passes - 1, d};
    }
    double k = std::floor((pos + kTimeEpsilon) / d);
    if (k < 0)
        k = 0;
    auto loop = static_cast<int64_t>(k);
    double local = std::clamp(pos - static_cast<double>(loop) * d, 0.0, d);
    return {loop, local};
}

void TweenNode::Segment(int64_t loop, double fromLocal, double toLocal) {
    const bool forward = loopType != LoopType::Yoyo || loop % 2 == 0;
    if (forward) {
        RenderSegment(fromLocal, toLocal);
        return;
    }
    const double d = LoopDuration();
    // Odd yoyo passes are mirrored: with d = 0.5, a step from 0.1 to 0.3 renders 0.4 to 0.2. The
    // afresh marker -1 becomes d + 1, which lies just as far outside the pass at its other end.
    RenderSegment(fromLocal < 0 ? d + 1 : d - fromLocal, d - toLocal);
}

bool TweenNode::Goto(double pos) {
    if (killed)
        return false;
    if (!TargetsAlive()) {
        // The root is flagged instead of this node being killed here, so a nested tween that loses
        // its target stops the whole sequence.
        Root()->linkBroken_ = true;
        return false;
    }
    const double total = Total();
    const bool finite = std::isfinite(total);
    pos = std::max(0.0, pos);
    if (finite && pos >= total - kTimeEpsilon)
        pos = total;

    const bool first = !started;
    if (first) {
        started = true;
        // Start values are captured before onStart runs, so changes made by that callback do not
        // alter them.
        Startup();
        Fire(onStart);
        if (killed)
            return false;
    }
    // Rewind sets freshPass_, which makes the next move render from -1 again without repeating
    // Startup or onStart.
    const bool fresh = first || freshPass_;
    freshPass_ = false;
    const double prev = position;
    position = pos;
    const double d = LoopDuration();

    if (d <= 0) {
        // A pass of no length renders and reports its step once per fresh start, yet still counts
        // as having reached the end each time.
        if (fresh) {
            RenderSegment(-1, 0);
            if (killed)
                return false;
            Fire(onStepComplete);
        }
        return true;
    }

    if (pos >= prev || fresh) {
        Where from = fresh ? Where{0, -1} : Locate(prev);
        const Where to = Locate(pos);
        int64_t loop = from.loop;
        double fromLocal = from.local;
        int passes = 0;
        // Plays out every pass the step leaves behind. With d = 0.5, going from 0.4 to 1.2
        // finishes pass 0, plays pass 1 whole and leaves 0 to 0.2 of pass 2 for the call after the
        // loop.
        while (loop < to.loop) {
            Segment(loop, fromLocal, d);
            if (killed || Root()->linkBroken_)
                return false;
            Fire(onStepComplete);
            if (killed)
                return false;
            ++loop;
            if (loopType == LoopType::Restart) {
                BeginRestartPass();
                fromLocal = -1;
            } else {
                fromLocal = 0;
            }
            // Bounds the work of a very long step. The skipped passes fire no onStepComplete, and
            // the destination pass is rendered afresh.
            if (++passes >= kMaxLoopPassesPerStep && loop < to.loop) {
                loop = to.loop;
                fromLocal = -1;
            }
        }
        if (pos > prev || fresh || fromLocal < 0)
            Segment(loop, fromLocal, to.local);
        if (killed || Root()->linkBroken_)
            return false;
        // Locate keeps the end position inside the last pass, so the loop above never reports that
        // pass. The test on prev stops a repeated call at the end from firing it twice.
        const bool atEnd = finite && pos >= total;
        if (atEnd && (prev < total || fresh))
            Fire(onStepComplete);
        return atEnd && !killed;
    }

    // Backwards: only a sequence playing a yoyo pass moves its tweens this way.
    completed = false;
    const Where from = Locate(prev);
    const Where to = Locate(pos);
    Segment(to.loop, from.loop == to.loop ? from.local : d, to.local);
    return false;
}

void TweenNode::Rewind() {
    completed = false;
    // Going back through Goto renders the start values, which resetting position alone would not
    // do.
    if (started && LoopDuration() > 0 && position > 0)
        Goto(0);
    position = 0;
    freshPass_ = true;
}

void TweenNode::Advance(float realDelta, float scaledDelta) {
    if (killed || !playing || completed)
        return;
    if (!TargetsAlive()) {
        Kill(false);
        return;
    }
    double dt = static_cast<double>(unscaled ? realDelta : scaledDelta) * timeScale;
    if (dt <= 0)
        return;
    if (delayElapsed < delay) {
        delayElapsed += static_cast<float>(dt);
        if (delayElapsed < delay - kTimeEpsilon)
            return;
        // Time left over after the delay goes to the timeline, so no frame time is lost: with a
        // delay of 0.5, 0.45 elapsed and a step of 0.1, the tween moves 0.05.
        dt = std::max(0.0, static_cast<double>(delayElapsed) - delay);
        delayElapsed = delay;
    }
    const bool end = Goto(position + dt);
    if (killed)
        return;
    if (linkBroken_) {
        Kill(false);
        return;
    }
    Fire(onUpdate);
    if (killed)
        return;
    if (end) {
        completed = true;
        Fire(onComplete);
        FinishAsKilled();
    }
}

void TweenNode::Complete() {
    if (killed || parent)
        return;
    delayElapsed = delay;
    if (Endless()) {
        // An endless tween completes the pass it is in.
        if (!started)
            Goto(0);
        const Where w = Locate(position);
        if (!killed && !linkBroken_ && LoopDuration() > 0) {
            // The total is infinite here, so the current pass is rendered to its end directly. On
            // an odd yoyo pass that end is the start value.
            Segment(w.loop, w.local, LoopDuration());
            Fire(onStepComplete);
        }
    } else {
        Goto(Total());
    }
    if (killed)
        return;
    if (linkBroken_) {
        Kill(false);
        return;
    }
    completed = true;
    Fire(onComplete);
    FinishAsKilled();
}

void TweenNode::Kill(bool complete) {
    if (killed)
        return;
    if (complete && !parent) {
        Complete();
        return;
    }
    FinishAsKilled();
}

void TweenNode::FinishAsKilled() {
    if (killed)
        return;
    // Set before the calls below, so a Kill or Complete made from onKill returns at once and the
    // callback fires only once.
    killed = true;
    OnKilled();
    Fire(onKill);
}

void TweenNode::Abandon() {
    if (killed)
        return;
    killed = true;
    // Subclass cleanup still runs here; only onKill is left out.
    OnKilled();
}

void TweenNode::ReleaseCallbacks() {
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

void TweenNode::MakeFrom(bool) {
    throw std::logic_error("this kind of tween cannot play from a value");
}

} // namespace engine

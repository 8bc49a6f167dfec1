/*
 * Lays tweens and callbacks out on one timeline and plays them as a single node. The handle
 * methods build the timeline: they append items and keep two marks, the end of the timeline and
 * the start of the latest item, from which later items are placed. Once started, the node is given
 * segments of time; RenderSegment passes them to the children as local times and fires the
 * callbacks that were crossed. Building has to be finished before the start, since changes after
 * it throw.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// The timeline of a sequence: nested tweens at start times, and callbacks.
class SequenceNode final : public TweenNode {
public:
    // A null tween marks a callback item, so the two fields are not both used.
    struct Item {
        double start;
        std::shared_ptr<TweenNode> tween; // or a callback
        std::function<void()> callback;
    };

    // Kept in the order added, not sorted by start. Where two tweens write the same value in one
    // forward step, the one added later wins.
    std::vector<Item> items;
    double duration = 0;
    // Start of the item or interval added last, where Join puts the next one.
    double lastTime = 0;

    double LoopDuration() const override { return duration; }

    bool DrivesTarget(const Object* object) const override {
        if (IsTargetOf(object))
            return true;
        for (const auto& it : items)
            if (it.tween && it.tween->DrivesTarget(object))
                return true;
        return false;
    }

    // Goes down through nested sequences too. Clearing the functions also breaks the ownership
    // cycle made when a callback captures a handle of its own sequence.
    void ReleaseCallbacks() override {
        TweenNode::ReleaseCallbacks();
        for (auto& it : items) {
            it.callback = nullptr;
            if (it.tween)
                it.tween->ReleaseCallbacks();
        }
    }

    void Rewind() override {
        TweenNode::Rewind();
        RewindChildren();
    }

protected:
    void RenderSegment(double from, double to) override {
        constexpr double eps = kTimeEpsilon;
        if (to >= from) {
            for (size_t i = 0; i < items.size(); ++i) {
                Item& it = items[i];
                if (!it.tween) {
                    // Each time belongs to exactly one step: (from, to], shifted by the tolerance.
                    if (from + eps < it.start && it.start <= to + eps)
                        Fire(it.callback);
                } else {
                    TweenNode& c = *it.tween;
                    // The child's clock starts after its delay, while its span counts from the
                    // item's start. With start 2, delay 0.5 and the playhead at 3, the child is
                    // sent to 0.5.
                    const double s = it.start + c.delay;
                    const double e = it.start + c.NestedSpan();
                    if (c.killed || s > to + eps || e <= from + eps)
                        continue;
                    const bool end = c.Goto(to - s);
                    // Goto writes values and so may run user code that stops this sequence; the
                    // rest of the step must then be dropped.
                    if (Stopping())
                        return;
                    // The flag is set before the callbacks run, so onComplete is not fired again
                    // by a later step that also reaches the end.
                    if (end && !c.completed) {
                        c.completed = true;
                        c.Fire(c.onUpdate);
                        c.Fire(c.onComplete);
                    } else if (!c.killed) {
                        c.Fire(c.onUpdate);
                    }
                }
                if (Stopping())
                    return;
            }
            return;
        }
        // Backwards (a yoyo pass): tweens unwind in reverse order; callbacks stay quiet.
        for (size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            if (!it.tween || it.tween->killed || !it.tween->started)
                continue;
            TweenNode& c = *it.tween;
            const double s = it.start + c.delay;
            const double e = it.start + c.NestedSpan();
            // Skips children that start at or after the old playhead, and those that ended before
            // the new one and so keep their end values.
            if (s >= from - eps || e < to - eps)
                continue;
            c.Goto(to - s);
            if (killed)
                return;
        }
    }

    void BeginRestartPass() override { RewindChildren(); }

    void OnKilled() override {
        for (auto& it : items)
            if (it.tween)
                it.tween->Abandon();
    }

private:
    // Goes from last to first so that, where several tweens drive one value, the earliest item
    // writes its start value last.
    void RewindChildren() {
        for (size_t i = items.size(); i-- > 0;)
            if (items[i].tween && items[i].tween->started && !items[i].tween->killed)
                items[i].tween->Rewind();
    }
};

// The cast is unchecked. It holds because Create is the one place that gives a Sequence its node,
// and it makes a SequenceNode.
SequenceNode& AsSequence(const std::shared_ptr<TweenNode>& node) {
    return static_cast<SequenceNode&>(*node);
}

} // namespace

Sequence Sequence::Create() {
    auto node = std::make_shared<SequenceNode>();
    TweenManager::Instance().Add(node);
    return Sequence(std::move(node));
}

// Gives 0 for an empty handle because Append evaluates this before Add gets to throw.
double Sequence::EndTime() const {
    return node_ ? AsSequence(node_).duration : 0;
}

double Sequence::LastTime() const {
    return node_ ? AsSequence(node_).lastTime : 0;
}

Sequence Sequence::Add(double atTime, const std::shared_ptr<TweenNode>& child) {
    if (!node_)
        throw std::logic_error("this sequence handle is empty");
    if (!child)
        throw std::invalid_argument("cannot add an empty tween to a sequence");
    if (node_->started)
        throw std::logic_error("a sequence cannot change once it has started");
    if (child->parent)
        throw std::logic_error("this tween is already in a sequence");
    if (child->started || child->killed)
        throw std::logic_error("only a tween that has not started can be added to a sequence");
    // Walks up from this sequence through its parents; adding one of them as a child would close a
    // loop.
    for (TweenNode* n = node_.get(); n; n = n->parent)
        if (n == child.get())
            throw std::logic_error("a sequence cannot contain itself");
    if (node_->killed)
        return *this;
    SequenceNode& seq = AsSequence(node_);
    atTime = std::max(0.0, atTime);
    // A plain pointer upwards, while items owns the child through a shared_ptr, so the two do not
    // keep each other alive.
    child->parent = node_.get();
    seq.items.push_back({atTime, child, nullptr});
    seq.lastTime = atTime;
    // With the timeline at 3, appending a child that spans 2 puts it at 3 and moves the end to 5.
    // Joining one that spans 4 also starts at 3 and moves the end to 7.
    seq.duration = std::max(seq.duration, atTime + child->NestedSpan());
    return *this;
}

Sequence Sequence::Append(const Tween& tween) {
    return Add(EndTime(), tween.node());
}
Sequence Sequence::Append(const Sequence& sequence) {
    return Add(EndTime(), sequence.node());
}
Sequence Sequence::Join(const Tween& tween) {
    return Add(LastTime(), tween.node());
}
Sequence Sequence::Join(const Sequence& sequence) {
    return Add(LastTime(), sequence.node());
}
Sequence Sequence::Insert(float atTime, const Tween& tween) {
    return Add(atTime, tween.node());
}
Sequence Sequence::Insert(float atTime, const Sequence& sequence) {
    return Add(atTime, sequence.node());
}

Sequence Sequence::AppendInterval(float seconds) {
    if (!node_ || node_->killed)
        return *this;
    if (node_->started)
        throw std::logic_error("a sequence cannot change once it has started");
    SequenceNode& seq = AsSequence(node_);
    // The mark goes to the start of the gap: with the end at 5 and an interval of 2, Join places
    // at 5 and Append at 7.
    seq.lastTime = seq.duration;
    seq.duration += std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(EndTime()), std::move(callback));
}

Sequence Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (!node_ || node_->killed)
        return *this;
    if (node_->started)
        throw std::logic_error("a sequence cannot change once it has started");
    SequenceNode& seq = AsSequence(node_);
    const double t = std::max(0.0f, atTime);
    seq.items.push_back({t, nullptr, std::move(callback)});
    seq.lastTime = t;
    // A callback placed past the end lengthens the timeline up to its time.
    seq.duration = std::max(seq.duration, t);
    return *this;
}

} // namespace engine

#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenControls.h"

namespace engine {

// Handle of a tween sequence: tweens, intervals and callbacks laid out on one timeline and played as one
// tween. A tween added to a sequence is driven by it from then on (its own delay shifts it on the
// timeline); its start values are taken when the sequence first reaches it. A sequence cannot change once
// it has started. Callbacks fire when the playhead passes their time going forwards.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    // Adds at the end of the timeline.
    Sequence Append(const Tween& tween);
    Sequence Append(const Sequence& sequence);
    // Adds at the time of the last tween, interval or callback added.
    Sequence Join(const Tween& tween);
    Sequence Join(const Sequence& sequence);
    // Adds at a given time.
    Sequence Insert(float atTime, const Tween& tween);
    Sequence Insert(float atTime, const Sequence& sequence);
    Sequence AppendInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atTime, std::function<void()> callback);

    // The same sequence as a plain tween handle, e.g. to keep in a field typed as a tween.
    operator Tween() const { return Tween(node_); }

private:
    explicit Sequence(std::shared_ptr<TweenNode> node) : TweenControls(std::move(node)) {}
    Sequence Add(double atTime, const std::shared_ptr<TweenNode>& child);
    double EndTime() const;
    double LastTime() const;
};

} // namespace engine

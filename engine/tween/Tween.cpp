/*
 * Builds the nodes behind tween handles and holds the maths that moves their values. The static
 * factories check their arguments, create a node and pass it to Register, which ties it to its
 * target object and adds it to the manager. The nodes share CurveTween, which turns a time into an
 * eased fraction and hands it to Apply. Startup has to run before the first Apply, since it reads
 * the start value from the target and works out the end. Simple values share one template with a
 * getter and a setter, while rotations, jumps, paths and shakes have nodes of their own.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/IColorTarget.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Not clamped: the back eases give fractions below 0 or above 1, and the value has to follow them
// past its ends.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Computed in double, so b - a cannot overflow int and large values keep their digits. The result
// is rounded to the nearest integer, halves away from zero: from 0 to 10 at 0.25 gives 2.5 and so
// 3.
int Lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
TweenColor Lerp(TweenColor a, TweenColor b, float t) {
    return TweenColor::LerpUnclamped(a, b, t);
}

// One overload for each value type, so that ValueTween can apply a relative end without knowing
// its type.
float Add(float a, float b) {
    return a + b;
}
int Add(int a, int b) {
    return a + b;
}
Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
// Alpha is added along with the colour channels, so a relative colour whose alpha is 0 leaves the
// opacity as it was.
TweenColor Add(TweenColor a, TweenColor b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Base of tweens that play one curve over a fixed duration.
class CurveTween : public TweenNode {
public:
    // A negative duration counts as 0.
    explicit CurveTween(float duration) : duration_(duration > 0 ? duration : 0) {}
    double LoopDuration() const override { return duration_; }

protected:
    // The start of the segment is ignored because the value depends on the time reached alone,
    // which lets the same code play backwards. With a duration of 2 and a time of 0.5, t is 0.25
    // and OutQuad gives 0.4375. A zero duration goes straight to the end value and avoids dividing
    // by zero.
    void RenderSegment(double, double to) override {
        const double t = duration_ > 0 ? to / duration_ : 1.0;
        Apply(Easing::Evaluate(ease, static_cast<float>(std::clamp(t, 0.0, 1.0)), overshoot));
    }
    virtual void Apply(float eased) = 0;

private:
    double duration_;
};

// A value read through a getter and written through a setter.
template <typename T> class ValueTween final : public CurveTween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : CurveTween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Swaps the roles: the value the target has now becomes the end, and the given one becomes the
    // start. With the target at 10 and a relative end of 3, the tween runs from 13 back to 10.
    void MakeFrom(bool isRelative) override {
        if (started)
            throw std::logic_error("a tween that has started cannot be turned into a from-tween");
        const T current = getter_();
        start_ = (isRelative || relative) ? Add(current, end_) : end_;
        end_ = current;
        hasStart_ = true;
        // The offset is already in start_; left set, this flag would make Startup add start_ to
        // the end as well.
        relative = false;
        // Written at once, so the target shows the start value even before the tween begins to
        // play.
        setter_(start_);
    }
    // No Apply may follow, since calling an empty std::function throws.
    void ReleaseCallbacks() override {
        CurveTween::ReleaseCallbacks();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    // Keeps the start set by MakeFrom, if there is one. A relative end is resolved in place, so
    // this must run once: with start 10 and offset 3 the end becomes 13, and a second run would
    // make it 23.
    void Startup() override {
        if (!hasStart_)
            start_ = getter_();
        if (relative)
            end_ = Add(start_, end_);
    }
    void Apply(float eased) override { setter_(Lerp(start_, end_, eased)); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
    bool hasStart_ = false;
};

// Rotation towards Euler angles, or by them when relative.
class RotateTween final : public CurveTween {
public:
    RotateTween(Transform* t, bool world, Vector3 endEuler, float duration)
        : CurveTween(duration), transform_(t), world_(world), endEuler_(endEuler) {}

protected:
    void Startup() override {
        start_ = world_ ? transform_->rotation() : transform_->localRotation();
        // The end is kept as an orientation, so full turns in the angles are lost. A relative
        // rotation is multiplied on the right of the start; swapping the operands would give a
        // different result.
        end_ = relative ? start_ * Quaternion::Euler(endEuler_) : Quaternion::Euler(endEuler_);
    }
    void Apply(float eased) override {
        const Quaternion q = Quaternion::Slerp(start_, end_, eased);
        world_ ? transform_->SetRotation(q) : transform_->SetLocalRotation(q);
    }

private:
    Transform* transform_;
    bool world_;
    Vector3 endEuler_;
    Quaternion start_, end_;
};

// Turns a transform to face a world point. The direction is taken once, at the start, so moving
// the transform during the tween does not change the rotation it ends with.
class LookAtTween final : public CurveTween {
public:
    LookAtTween(Transform* t, Vector3 point, Vector3 up, float duration)
        : CurveTween(duration), transform_(t), point_(point), up_(up) {}

protected:
    void Startup() override {
        start_ = transform_->rotation();
        const Vector3 dir = point_ - transform_->position();
        // Closer than about 1e-5 to the point there is no usable direction, so the rotation stays
        // as it is.
        end_ = dir.sqrMagnitude() < 1e-10f ? start_ : Quaternion::LookRotation(dir, up_);
    }
    void Apply(float eased) override { transform_->SetRotation(Quaternion::Slerp(start_, end_, eased)); }

private:
    Transform* transform_;
    Vector3 point_, up_;
    Quaternion start_, end_;
};

// Position accessors of a transform, world or local.
struct PositionAccess {
    Transform* t;
    bool world;
    Vector3 Get() const { return world ? t->position() : t->localPosition(); }
    void Set(Vector3 v) const { world ? t->SetPosition(v) : t->SetLocalPosition(v); }
};

// Moves in a straight line to the end and adds a row of equal hops on the y axis of the chosen
// space.
class JumpTween final : public CurveTween {
public:
    JumpTween(PositionAccess access, Vector3 end, float power, int jumps, float duration)
        : CurveTween(duration), access_(access), end_(end), power_(power), jumps_(std::max(1, jumps)) {}

protected:
    void Startup() override {
        start_ = access_.Get();
        // From here on end_ is an absolute position; a second run would add the start again.
        if (relative)
            end_ = start_ + end_;
    }
    void Apply(float eased) override {
        Vector3 p = Vector3::LerpUnclamped(start_, end_, eased);
        // The straight line may overshoot with a back ease, but the hops are held to the range
        // from 0 to 1, so no extra arc begins past the end.
        const float e = std::clamp(eased, 0.0f, 1.0f);
        const float phase = e * static_cast<float>(jumps_);
        const float f = e >= 1 ? 0 : phase - std::floor(phase);
        // f is the progress within the current hop, and 4 * f * (1 - f) is a parabola that is 0 at
        // both ends and 1 in the middle. With 2 jumps and an eased fraction of 0.25, phase is 0.5
        // and the hop is at its full height, power_.
        p.y += power_ * 4 * f * (1 - f);
        access_.Set(p);
    }

private:
    PositionAccess access_;
    Vector3 start_, end_;
    float power_;
    int jumps_;
};

// Moves along straight segments through the points, measured by length, so long and short segments
// are covered at the same pace under a linear ease.
class PathTween final : public CurveTween {
public:
    PathTween(PositionAccess access, std::vector<Vector3> points, float duration)
        : CurveTween(duration), access_(access), points_(std::move(points)) {}

protected:
    void Startup() override {
        const Vector3 start = access_.Get();
        // Each relative point is an offset from the start position, not from the point before it.
        if (relative)
            for (auto& p : points_)
                p = start + p;
        // The current position becomes point 0. lengths_ runs parallel to points_ and holds the
        // distance along the path up to each point, starting at 0.
        points_.insert(points_.begin(), start);
        lengths_.assign(points_.size(), 0);
        for (size_t i = 1; i < points_.size(); ++i)
            lengths_[i] = lengths_[i - 1] + Vector3::Distance(points_[i - 1], points_[i]);
    }
    void Apply(float eased) override { access_.Set(At(eased)); }

private:
    // The point at a fraction of the whole length; back eases run on past the ends along the end segments.
    Vector3 At(float fraction) const {
        // With all points in one place the length is 0, and there is no segment to divide by.
        if (points_.size() < 2 || lengths_.back() <= 0)
            return points_.back();
        const float total = lengths_.back();
        const float d = fraction * total;
        size_t i = 1;
        // Stops at the last segment at the latest. For points at 0, 1 and 4 on a line, the lengths
        // are 0, 1 and 4; a fraction of 0.5 gives d = 2, which picks the second segment, a third
        // of the way in, and so position 2.
        while (i + 1 < points_.size() && lengths_[i] < d)
            ++i;
        const float segment = lengths_[i] - lengths_[i - 1];
        // Two equal points in a row make an empty segment; returning the point avoids a division
        // by zero.
        if (segment <= 0)
            return points_[i];
        return Vector3::LerpUnclamped(points_[i - 1], points_[i], (d - lengths_[i - 1]) / segment);
    }

    PositionAccess access_;
    std::vector<Vector3> points_;
    std::vector<float> lengths_;
};

// Shakes a vector value around its start: random offsets that change side on every shake.
class ShakeTween final : public CurveTween {
public:
    ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
               Vector3 strength, int vibrato, bool fadeOut)
        : CurveTween(duration), getter_(std::move(getter)), setter_(std::move(setter)), strength_(strength),
          vibrato_(std::max(1, vibrato)), fadeOut_(fadeOut) {
        // The keys are evenly spaced in the eased fraction, so a linear ease keeps the shakes even
        // in time. The usual OutQuad would crowd them towards the beginning.
        ease = Ease::Linear;
    }
    void ReleaseCallbacks() override {
        CurveTween::ReleaseCallbacks();
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    void Startup() override {
        origin_ = getter_();
        // vibrato_ counts shakes per unit of duration. At least 2 are made, because a single one
        // would have no key between the two zero keys and nothing would move.
        const int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * LoopDuration())));
        keys_.assign(1, Vector3::zero());
        // Each axis picks its first side by itself, so the shake does not keep to one diagonal.
        float sx = Random::value() < 0.5f ? -1.0f : 1.0f;
        float sy = Random::value() < 0.5f ? -1.0f : 1.0f;
        float sz = Random::value() < 0.5f ? -1.0f : 1.0f;
        for (int k = 1; k < shakes; ++k) {
            // Fades in even steps: 10 shakes per unit over 0.5 make 5 shakes, with amplitudes 0.8,
            // 0.6, 0.4 and 0.2 for the keys between the ends.
            const float amp = fadeOut_ ? static_cast<float>(shakes - k) / static_cast<float>(shakes) : 1.0f;
            keys_.push_back({strength_.x * amp * sx * Random::Range(0.4f, 1.0f),
                             strength_.y * amp * sy * Random::Range(0.4f, 1.0f),
                             strength_.z * amp * sz * Random::Range(0.4f, 1.0f)});
            sx = -sx;
            sy = -sy;
            sz = -sz;
        }
        // The closing zero key brings the value back to its origin.
        keys_.push_back(Vector3::zero());
    }
    void Apply(float eased) override {
        const float e = std::clamp(eased, 0.0f, 1.0f);
        const float segments = static_cast<float>(keys_.size() - 1);
        const float x = e * segments;
        // At the very end x equals the number of segments, so the index is held to the last pair
        // of keys and the fraction becomes 1.
        const size_t i = std::min(static_cast<size_t>(x), keys_.size() - 2);
        setter_(origin_ + Vector3::LerpUnclamped(keys_[i], keys_[i + 1], x - static_cast<float>(i)));
    }

private:
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    Vector3 strength_;
    int vibrato_;
    bool fadeOut_;
    Vector3 origin_;
    std::vector<Vector3> keys_;
};

// The node is given to the manager before it is moved into the handle, as the local pointer is
// empty afterwards. Without a target the tween is not bound to any object.
Tween Register(std::shared_ptr<TweenNode> node, Object* target) {
    if (target)
        node->SetTarget(target);
    TweenManager::Instance().Add(node);
    return Tween(std::move(node));
}

// Called before the accessors are built, because they use the pointer without checking it.
void RequireTransform(const Transform* t) {
    if (!t)
        throw std::invalid_argument("a transform tween needs a transform");
}

template <typename T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                Object* target) {
    // Refused here, at the call that made the mistake, and not later when the tween first reads or
    // writes.
    if (!getter || !setter)
        throw std::invalid_argument("a value tween needs a getter and a setter");
    return Register(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration),
                    target);
}

// Drives one axis: 0 is x, 1 is y and 2 is z.
Tween AxisMove(Transform* t, bool world, int axis, float end, float duration) {
    RequireTransform(t);
    PositionAccess a{t, world};
    return MakeValue<float>(
        [a, axis] {
            Vector3 p = a.Get();
            return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        },
        [a, axis](float v) {
            // The whole position is read again on each write and one component replaced, so tweens
            // on different axes of one transform can run together without undoing each other.
            Vector3 p = a.Get();
            (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
            a.Set(p);
        },
        end, duration, t);
}

// Axis 0 is x; any other value means y. As in AxisMove, the other components are read fresh and
// written back unchanged.
Tween AxisScale(Transform* t, int axis, float end, float duration) {
    RequireTransform(t);
    return MakeValue<float>([t, axis] { return axis == 0 ? t->localScale().x : t->localScale().y; },
                            [t, axis](float v) {
                                Vector3 s = t->localScale();
                                (axis == 0 ? s.x : s.y) = v;
                                t->SetLocalScale(s);
                            },
                            end, duration, t);
}

Tween MovePosition(Transform* t, bool world, Vector3 end, float duration) {
    RequireTransform(t);
    PositionAccess a{t, world};
    return MakeValue<Vector3>([a] { return a.Get(); }, [a](Vector3 v) { a.Set(v); }, end, duration, t);
}

} // namespace

// An empty or killed handle is left alone. Otherwise the node decides what the call does; a value
// tween writes its start value to the target immediately.
Tween Tween::From(bool isRelative) {
    if (node_ && !node_->killed)
        node_->MakeFrom(isRelative);
    return *this;
}

Tween Tween::Move(Transform* t, Vector3 end, float duration) {
    return MovePosition(t, true, end, duration);
}
Tween Tween::MoveX(Transform* t, float end, float duration) {
    return AxisMove(t, true, 0, end, duration);
}
Tween Tween::MoveY(Transform* t, float end, float duration) {
    return AxisMove(t, true, 1, end, duration);
}
Tween Tween::MoveZ(Transform* t, float end, float duration) {
    return AxisMove(t, true, 2, end, duration);
}
Tween Tween::LocalMove(Transform* t, Vector3 end, float duration) {
    return MovePosition(t, false, end, duration);
}
Tween Tween::LocalMoveX(Transform* t, float end, float duration) {
    return AxisMove(t, false, 0, end, duration);
}
Tween Tween::LocalMoveY(Transform* t, float end, float duration) {
    return AxisMove(t, false, 1, end, duration);
}
Tween Tween::LocalMoveZ(Transform* t, float end, float duration) {
    return AxisMove(t, false, 2, end, duration);
}

// When relative, the end is added to the current scale and not multiplied: a scale of 2 with an
// end of 0.5 goes to 2.5.
Tween Tween::Scale(Transform* t, Vector3 end, float duration) {
    RequireTransform(t);
    return MakeValue<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end,
                              duration, t);
}
Tween Tween::Scale(Transform* t, float end, float duration) {
    return Scale(t, Vector3{end, end, end}, duration);
}
Tween Tween::ScaleX(Transform* t, float end, float duration) {
    return AxisScale(t, 0, end, duration);
}
Tween Tween::ScaleY(Transform* t, float end, float duration) {
    return AxisScale(t, 1, end, duration);
}

Tween Tween::Rotate(Transform* t, Vector3 endEuler, float duration) {
    RequireTransform(t);
    return Register(std::make_shared<RotateTween>(t, true, endEuler, duration), t);
}
Tween Tween::LocalRotate(Transform* t, Vector3 endEuler, float duration) {
    RequireTransform(t);
    return Register(std::make_shared<RotateTween>(t, false, endEuler, duration), t);
}
Tween Tween::LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up) {
    RequireTransform(t);
    return Register(std::make_shared<LookAtTween>(t, worldPoint, up, duration), t);
}

Tween Tween::Jump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration) {
    RequireTransform(t);
    return Register(std::make_shared<JumpTween>(PositionAccess{t, true}, end, jumpPower, numJumps, duration),
                    t);
}
Tween Tween::LocalJump(Transform* t, Vector3 end, float jumpPower, int numJumps, float duration) {
    RequireTransform(t);
    return Register(std::make_shared<JumpTween>(PositionAccess{t, false}, end, jumpPower, numJumps, duration),
                    t);
}

Tween Tween::Path(Transform* t, std::vector<Vector3> points, float duration) {
    RequireTransform(t);
    if (points.empty())
        throw std::invalid_argument("a path tween needs at least one point");
    return Register(std::make_shared<PathTween>(PositionAccess{t, true}, std::move(points), duration), t);
}
Tween Tween::LocalPath(Transform* t, std::vector<Vector3> points, float duration) {
    RequireTransform(t);
    if (points.empty())
        throw std::invalid_argument("a path tween needs at least one point");
    return Register(std::make_shared<PathTween>(PositionAccess{t, false}, std::move(points), duration), t);
}

// Works on the local position, so the shaken object still follows its parent while it shakes.
Tween Tween::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, bool fadeOut) {
    RequireTransform(t);
    return Register(std::make_shared<ShakeTween>([t] { return t->localPosition(); },
                                                 [t](Vector3 v) { t->SetLocalPosition(v); }, duration,
                                                 strength, vibrato, fadeOut),
                    t);
}
Tween Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato, bool fadeOut) {
    return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, fadeOut);
}
Tween Tween::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, bool fadeOut) {
    RequireTransform(t);
    return Register(std::make_shared<ShakeTween>([t] { return t->localScale(); },
                                                 [t](Vector3 v) { t->SetLocalScale(v); }, duration, strength,
                                                 vibrato, fadeOut),
                    t);
}
Tween Tween::ShakeScale(Transform* t, float duration, float strength, int vibrato, bool fadeOut) {
    return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, fadeOut);
}

// The cast gives null for a target that is not an engine object. The tween then has no object to
// watch, and the caller must keep the target alive for as long as the tween may touch it.
Tween Tween::Color(IColorTarget* target, TweenColor end, float duration) {
    if (!target)
        throw std::invalid_argument("a colour tween needs a target");
    return MakeValue<TweenColor>([target] { return target->GetTweenColor(); },
                                 [target](TweenColor c) { target->SetTweenColor(c); }, end, duration,
                                 dynamic_cast<Object*>(target));
}

// Takes the alpha interface, so colour targets fit as well. The lifetime rule is the same as for
// Color.
Tween Tween::Fade(IAlphaTarget* target, float endAlpha, float duration) {
    if (!target)
        throw std::invalid_argument("a fade tween needs a target");
    return MakeValue<float>([target] { return target->GetTweenAlpha(); },
                            [target](float a) { target->SetTweenAlpha(a); }, endAlpha, duration,
                            dynamic_cast<Object*>(target));
}

Tween Tween::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                     float duration, Object* target) {
    return MakeValue<float>(std::move(getter), std::move(setter), end, duration, target);
}
// The setter is called on each update with the rounded value, so it can receive the same number
// several times in a row.
Tween Tween::ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
                   Object* target) {
    return MakeValue<int>(std::move(getter), std::move(setter), end, duration, target);
}
Tween Tween::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration, Object* target) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), end, duration, target);
}
Tween Tween::ToColor(std::function<TweenColor()> getter, std::function<void(TweenColor)> setter,
                     TweenColor end, float duration, Object* target) {
    return MakeValue<TweenColor>(std::move(getter), std::move(setter), end, duration, target);
}

// Kills and counts go to the same manager instance that Register and Sequence::Create add their
// nodes to.
int Tween::KillTweensOf(const Object* target, bool complete) {
    return TweenManager::Instance().KillByTarget(target, complete);
}
void Tween::KillAll(bool complete) {
    TweenManager::Instance().KillAll(complete);
}
size_t Tween::ActiveCount() {
    return TweenManager::Instance().ActiveCount();
}

} // namespace engine

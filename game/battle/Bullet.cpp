/*
 * Flies a projectile along an arc to a target that may move, then runs an end action a few frames
 * after arrival. Init stores the target getter and takes the first step at once; Update keeps
 * stepping while the getter is set. Step follows the latest known position and calls Finish on
 * arrival, which schedules the action. Init and Cancel both raise the flight number, so an action
 * scheduled by an earlier flight is dropped.
 */
#include "game/battle/Bullet.h"

#include <array>
#include <cmath>
#include <span>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/GameTimer.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr std::array<engine::EnumEntry, 6> kAxisNames{{
    {"X", 0},
    {"Nx", 1},
    {"Y", 2},
    {"Ny", 3},
    {"Z", 4},
    {"Nz", 5},
}};

// Frames between arrival and the hit.
constexpr int kHitDelayFrames = 2;

Vector3 AxisVector(Bullet::Axis a) {
    switch (a) {
    case Bullet::Axis::X:
        return Vector3::right();
    case Bullet::Axis::Nx:
        return Vector3::left();
    case Bullet::Axis::Y:
        return Vector3::up();
    case Bullet::Axis::Ny:
        return Vector3::down();
    case Bullet::Axis::Z:
        return Vector3::forward();
    case Bullet::Axis::Nz:
        return Vector3::back();
    }
    return Vector3::forward();
}

// The rotation that carries local axis a onto +z, so LookRotation(d) times it points a along d.
Quaternion AxisToForward(Vector3 a) {
    const Vector3 z = Vector3::forward();
    const Vector3 c = Vector3::Cross(a, z);
    // A zero cross product means the axis already lies along z: it either matches or points
    // backward, and then a half turn about up serves, since the cross product gives no axis.
    if (c.sqrMagnitude() < 1e-12f)
        return a.z > 0 ? Quaternion::identity() : Quaternion::AngleAxis(180, Vector3::up());
    const float deg = Vector3::Angle(a, z);
    Quaternion q = Quaternion::AngleAxis(deg, c.normalized());
    // Tests the result and turns the other way if the axis did not land on +z, so the code does
    // not depend on the sign convention of AngleAxis.
    if ((q * a - z).sqrMagnitude() > 1e-6f)
        q = Quaternion::AngleAxis(-deg, c.normalized());
    return q;
}

} // namespace

std::span<const engine::EnumEntry> EnumEntries(Bullet::Axis) {
    return kAxisNames;
}

void Bullet::Reflect(engine::TypeBuilder<Bullet>& t) {
    t.Field("m_forwardAxis", &Bullet::m_forwardAxis)
        .Field("angle", &Bullet::angle)
        .Field("power", &Bullet::power);
}

void Bullet::SetForward(Vector3 d) {
    m_forward = d;
    // A zero direction is recorded but leaves the rotation alone, as LookRotation needs a
    // direction.
    if (d.sqrMagnitude() < 1e-12f)
        return;
    transform()->SetRotation(Quaternion::LookRotation(d, Vector3::up()) *
                             AxisToForward(AxisVector(m_forwardAxis)));
}

void Bullet::Init(std::function<Vector3()> getter, float s, std::function<void()> endAction) {
    ++flight_;
    flying_ = true;
    posGetter = std::move(getter);
    speed = s;
    end = std::move(endAction);
    // A negative value marks the launch distance as not yet measured; the first Step with a target
    // fills it in.
    originSqrMagnitude = -1;
    lastPos = Vector3::zero();
    Step(engine::Time::deltaTime());
}

void Bullet::Update() {
    if (posGetter)
        Step(engine::Time::deltaTime());
}

Vector3 Bullet::ArcDirection(Vector3 p) const {
    const Vector3 v = p - transform()->position();
    if (angle <= 0 || originSqrMagnitude <= 0)
        return v;
    // The lift angle shrinks as the target nears. With power 1, angle 30 and a launch distance of
    // 10, at distance 5 the ratio is 25 / 100 and the angle 7.5 degrees, so the path flattens
    // toward the end.
    const float s = std::pow(v.sqrMagnitude(), 1 / power);
    const float a = std::tan(angle * (s / originSqrMagnitude) * 3.14159265358979f / 180);
    const Vector3 side = Vector3::Cross(Vector3::up(), v);
    // Perpendicular to v and leaning upward, so adding it raises the heading without turning it
    // sideways.
    const Vector3 lift = Vector3::Cross(v, side).normalized();
    return (v.normalized() + lift * a).normalized();
}

void Bullet::Step(float dt) {
    const Vector3 t = posGetter ? posGetter() : Vector3::zero();
    // A zero position counts as no target: the bullet flies on to the last one seen, or finishes
    // at once if there never was one.
    if (!(t == Vector3::zero()))
        lastPos = t;
    else if (lastPos == Vector3::zero()) {
        Finish();
        return;
    }
    const Vector3 here = transform()->position();
    if (originSqrMagnitude < 0)
        originSqrMagnitude = std::pow((lastPos - here).sqrMagnitude(), 1 / power);
    const Vector3 d = ArcDirection(lastPos).normalized();
    SetForward(d);
    const Vector3 step = d * (speed * dt);
    transform()->SetPosition(here + step);
    // Arrival means less than one step remains: after a step of 0.5, a distance of 0.4 finishes
    // the flight, so the bullet does not swing back and forth around the target.
    if ((lastPos - transform()->position()).sqrMagnitude() < step.sqrMagnitude())
        Finish();
}

void Bullet::Finish() {
    // Without a getter Update stops stepping, so the bullet rests during the hit delay.
    posGetter = {};
    originSqrMagnitude = -1;
    const uint64_t flight = flight_;
    engine::Ref<Bullet> self(this);
    GameTimer::Timer::StartByFrame(kHitDelayFrames)->onEnd.Subscribe([self, flight](GameTimer::TimeHandle&) {
        Bullet* b = self.get();
        // Skips the action if the bullet was destroyed, launched again or cancelled during the
        // delay.
        if (!b || b->flight_ != flight || !b->flying_)
            return;
        b->flying_ = false;
        // The action is moved out and the state cleared before the call, so the action may launch
        // this bullet again without its new end action being wiped.
        if (auto action = std::move(b->end)) {
            b->end = {};
            action();
        }
    });
}

void Bullet::Cancel() {
    // Makes a hit that is already scheduled stale, so the end action never runs for a cancelled
    // flight.
    ++flight_;
    flying_ = false;
    posGetter = {};
    end = {};
    originSqrMagnitude = -1;
}

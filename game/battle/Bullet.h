#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/template/EnumEntry.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// A projectile in flight: it follows a lifted arc toward where its target is now, keeps flying to the
// target's last known point when the target is gone, and runs its end action two frames after it arrives.
class Bullet : public engine::Behaviour {
public:
    // Which local axis of the object points along the flight (N: the negative axis).
    enum class Axis : int32_t { X = 0, Nx = 1, Y = 2, Ny = 3, Z = 4, Nz = 5 };

    Axis m_forwardAxis = Axis::Z;
    // Launch lift in degrees above the straight line; 0 or less flies straight.
    float angle = 45;
    // Shape exponent of the arc: the lift fades with the remaining distance to the power 2 / power.
    float power = 0.5f;
    engine::Vector3 m_forward{};
    // Where the target is now; the zero vector once it is gone.
    std::function<engine::Vector3()> posGetter;
    float speed = 0;
    // Arc reference, taken on the first step of a flight.
    float originSqrMagnitude = -1;
    engine::Vector3 lastPos{};
    // Runs when the flight has ended.
    std::function<void()> end;
    // The pool the projectile returns to (the template it was made from).
    std::string poolName;

    engine::Vector3 forward() const { return m_forward; }
    // Stores the direction and turns the object's flight axis to it.
    void SetForward(engine::Vector3 d);

    // Starts a flight and takes its first step at once.
    void Init(std::function<engine::Vector3()> getter, float speed, std::function<void()> endAction);
    void Update() override;
    // Forgets the flight without running its end action, also one already waiting for its two frames.
    void Cancel();
    // True between Init and the end action.
    bool InFlight() const { return flying_; }

    // The arc direction toward p from the current position (not normalised when angle is 0 or less).
    engine::Vector3 ArcDirection(engine::Vector3 p) const;

    static void Reflect(engine::TypeBuilder<Bullet>& t);

private:
    void Step(float dt);
    void Finish();
    // Counts flights, so an end action waiting for its frames belongs to the flight that started it.
    uint64_t flight_ = 0;
    bool flying_ = false;
};

// The names templates give the flight axis.
std::span<const engine::EnumEntry> EnumEntries(Bullet::Axis);

#pragma once
#include "engine/math/Vector2.h"

namespace desktop {

// The mouse wheel with Ctrl held plays a two-finger pinch: the first notch puts two fingers down on either
// side of the pointer, every notch after that spreads them (wheel up, zoom in) or closes them (wheel down),
// and letting go of Ctrl lifts them. The fingers move on the frame after they went down, so the game sees
// the press before the first spread and no notch is lost.
class WheelPinch {
public:
    // Fingers of the pinch; the mouse is finger 0.
    static constexpr int kFirstFinger = 1;
    static constexpr int kSecondFinger = 2;
    // Distance between the fingers when they go down, and the change per notch (canvas pixels).
    static constexpr float kStartSpread = 240;
    static constexpr float kSpreadPerNotch = 60;
    static constexpr float kMinSpread = 20;
    static constexpr float kMaxSpread = 1800;

    // Before the frame's events: hands the spread waiting since the fingers went down to the game.
    void BeginFrame();
    // A wheel turn at the pointer. Taken as a pinch (true) only with the modifier held and no mouse button
    // pressing finger 0; otherwise the wheel scrolls as usual.
    bool Wheel(float notches, engine::Vector2 pointer, bool modifierHeld, bool fingerDown);
    // The modifier was let go, or the window lost the focus: the fingers lift.
    void End();

    bool active() const { return active_; }
    float spread() const { return spread_; }

private:
    void MoveFingers();

    bool active_ = false;
    bool moved_ = false; // the fingers have been moved since they went down
    float spread_ = kStartSpread;
    float pending_ = 0; // notches waiting for the frame after the press
    engine::Vector2 centre_;
};

} // namespace desktop

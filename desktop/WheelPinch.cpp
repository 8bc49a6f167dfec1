/*
 * Turns wheel notches into two touch fingers at equal distances left and right of the point where
 * the pinch began, saving notches that come before the first move in pending_ until BeginFrame
 * plays them.
 */
#include "desktop/WheelPinch.h"

#include <algorithm>

#include "engine/ui/Input.h"

namespace desktop {

void WheelPinch::BeginFrame() {
    if (!active_ || pending_ == 0)
        return;
    // Three waiting notches give 240 + 3 * 60 = 420, which puts the fingers 210 either side of the
    // centre.
    spread_ = std::clamp(spread_ + pending_ * kSpreadPerNotch, kMinSpread, kMaxSpread);
    pending_ = 0;
    MoveFingers();
}

bool WheelPinch::Wheel(float notches, engine::Vector2 pointer, bool modifierHeld, bool fingerDown) {
    // A pressed mouse button keeps a pinch from starting but does not stop one under way.
    if (!modifierHeld || (fingerDown && !active_))
        return false;
    if (!active_) {
        active_ = true;
        moved_ = false;
        spread_ = kStartSpread;
        centre_ = pointer;
        engine::Input::FeedTouchDown(kFirstFinger, {centre_.x - spread_ / 2, centre_.y});
        engine::Input::FeedTouchDown(kSecondFinger, {centre_.x + spread_ / 2, centre_.y});
        // The game has to see the fingers down before they spread.
        pending_ += notches;
        return true;
    }
    // Until the fingers first move, further notches join the waiting ones and are applied as one
    // sum.
    if (!moved_) {
        pending_ += notches;
        return true;
    }
    spread_ = std::clamp(spread_ + notches * kSpreadPerNotch, kMinSpread, kMaxSpread);
    MoveFingers();
    return true;
}

void WheelPinch::End() {
    if (!active_)
        return;
    engine::Input::FeedTouchUp(kFirstFinger, {centre_.x - spread_ / 2, centre_.y});
    engine::Input::FeedTouchUp(kSecondFinger, {centre_.x + spread_ / 2, centre_.y});
    active_ = false;
    pending_ = 0;
}

void WheelPinch::MoveFingers() {
    moved_ = true;
    engine::Input::FeedTouchMove(kFirstFinger, {centre_.x - spread_ / 2, centre_.y});
    engine::Input::FeedTouchMove(kSecondFinger, {centre_.x + spread_ / 2, centre_.y});
}

} // namespace desktop

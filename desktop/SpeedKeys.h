#pragma once

namespace desktop {

// The keyboard's battle speed keys: Space pauses and resumes at the speed the battle had, D switches between
// normal and double speed (not while paused).
class SpeedKeys {
public:
    void TogglePause();
    void ToggleDoubleSpeed();

private:
    float pausedScale_ = 1;
};

} // namespace desktop

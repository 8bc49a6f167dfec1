#pragma once

namespace desktop {

// The keyboard's battle speed keys. With a battle HUD up they press its buttons: Space opens the pause window
// (and resumes from it), D is the double-speed switch. Without one, Space pauses and resumes at the speed the
// game had and D switches between normal and double speed. D does nothing while the game stands still.
class SpeedKeys {
public:
    void TogglePause();
    void ToggleDoubleSpeed();

private:
    float pausedScale_ = 1;
};

} // namespace desktop

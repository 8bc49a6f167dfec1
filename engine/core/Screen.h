#pragma once

namespace engine {

// The drawing surface in pixels, set by the front end whenever the window changes. Screen coordinates
// have their origin at the bottom-left corner with y growing upwards; a front end whose pointer
// positions start at the top flips y (height - y) before handing them to the game.
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    // Ignored unless both sides are positive.
    static void SetResolution(int width, int height);
    // Back to the portrait default.
    static void Reset();
};

} // namespace engine

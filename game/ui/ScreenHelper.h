#pragma once
#include <optional>

namespace engine {
class Component;
}

// Fits the interface to the shape of the screen: tall phones keep the reference width, squarer screens
// (tablets) keep the reference height so that nothing runs off the top or the bottom.
class ScreenHelper {
public:
    // Width over height above this is a tablet.
    static constexpr float kPadAspect = 0.6f;

    // Cached by the first IsPad(); none until then.
    static inline std::optional<bool> isPad;

    // Whether the screen is a tablet's shape; decided on the first call and kept.
    static bool IsPad();
    // Sets the canvas scaler of the component's object, else the nearest one above it, else every scaler
    // on a root object of the active scene, to match the reference height on a tablet and the reference
    // width otherwise.
    static void HighlyAdapted(engine::Component* component);
};

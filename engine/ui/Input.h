#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// Pointer input of the current frame, in screen pixels (origin bottom-left, y up).
//
// Two sides: the front end (or a scripted test) feeds what happened since the last frame with the Feed
// calls; at the start of each frame the event system calls Latch(), which turns what was fed into this
// frame's state. Game code then reads it. A press and a release fed within one frame are both seen: the
// button reads down and up in the same frame.
class Input {
public:
    // Reading.
    static int touchCount();
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector3 mousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // Feeding (front end, tests).
    static void FeedMousePosition(Vector2 screenPixels);
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseScroll(Vector2 delta);
    static void FeedTouchDown(int fingerId, Vector2 screenPixels);
    static void FeedTouchMove(int fingerId, Vector2 screenPixels);
    static void FeedTouchUp(int fingerId, Vector2 screenPixels);
    static void FeedTouchCancel(int fingerId);

    // Starts a frame: what was fed becomes the frame's state.
    static void Latch();
    // Forgets everything (between tests, on focus loss).
    static void Reset();
};

} // namespace engine

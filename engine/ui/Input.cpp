/*
 * Collects input events between frames and turns them into a state that holds still for a whole
 * frame. The Feed calls write the first half of one shared State, Latch moves it into the second
 * half, and the readers use that half, except mousePresent. Latch must run once per frame: a
 * second call would wipe the button edges and the scroll before game code has read them.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kButtons = 3;

struct FedTouch {
    Vector2 position;
    Vector2 latchedPosition;
    bool begun = false; // down fed since the last latch
    bool ended = false; // up fed (reported at the next latch)
    bool canceled = false;
    bool reportedEnd = false; // the end was reported last frame: remove at this latch
};

struct State {
    // Fed.
    Vector2 mouse;
    bool held[kButtons] = {};
    // Kept apart from held so that a quick click is not lost: pressed and released between two
    // latches, held ends up false but both flags are set.
    bool pressedSince[kButtons] = {};
    bool releasedSince[kButtons] = {};
    Vector2 scroll;
    // Ordered by finger id, and so are the frame's touches. An index can therefore pass to another
    // finger when a lower id ends; follow a touch by its fingerId.
    std::map<int, FedTouch> fed;
    // Not latched: it reads true from the first mouse position or valid button fed until Reset.
    bool mouseSeen = false;
    // Latched.
    Vector2 frameMouse;
    bool frameHeld[kButtons] = {};
    bool frameDown[kButtons] = {};
    bool frameUp[kButtons] = {};
    Vector2 frameScroll;
    std::vector<Touch> frameTouches;
};

State& S() {
    static State s;
    return s;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(S().frameTouches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Index out of bounds.");
    return S().frameTouches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Refers to the live list, which the next Latch or Reset changes.
    return S().frameTouches;
}

Vector3 Input::mousePosition() {
    return Vector3{S().frameMouse.x, S().frameMouse.y, 0};
}

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().frameHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().frameDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().frameUp[b];
}
Vector2 Input::mouseScrollDelta() {
    return S().frameScroll;
}
bool Input::mousePresent() {
    return S().mouseSeen;
}

void Input::FeedMousePosition(Vector2 p) {
    S().mouse = p;
    S().mouseSeen = true;
}

void Input::FeedMouseButton(int b, bool down) {
    if (!ValidButton(b))
        return;
    State& s = S();
    s.mouseSeen = true;
    // Only a change counts, so a repeated down while the button is held raises no second press.
    if (down && !s.held[b])
        s.pressedSince[b] = true;
    if (!down && s.held[b])
        s.releasedSince[b] = true;
    s.held[b] = down;
}

void Input::FeedMouseScroll(Vector2 d) {
    // Adds up, so several wheel steps within a frame arrive as one sum.
    S().scroll += d;
}

void Input::FeedTouchDown(int id, Vector2 p) {
    FedTouch& t = S().fed[id];
    // Starts from a fresh record, so a reused id does not inherit the end flags of its earlier
    // touch.
    t = FedTouch{};
    t.position = t.latchedPosition = p;
    t.begun = true;
}

void Input::FeedTouchMove(int id, Vector2 p) {
    auto it = S().fed.find(id);
    // Once the touch has ended, late moves must not shift its final position.
    if (it != S().fed.end() && !it->second.ended)
        it->second.position = p;
}

void Input::FeedTouchUp(int id, Vector2 p) {
    auto it = S().fed.find(id);
    if (it == S().fed.end() || it->second.ended)
        return;
    it->second.position = p;
    it->second.ended = true;
}

void Input::FeedTouchCancel(int id) {
    auto it = S().fed.find(id);
    if (it == S().fed.end() || it->second.ended)
        return;
    it->second.ended = true;
    it->second.canceled = true;
}

void Input::Latch() {
    State& s = S();
    s.frameMouse = s.mouse;
    for (int b = 0; b < kButtons; ++b) {
        s.frameDown[b] = s.pressedSince[b];
        s.frameUp[b] = s.releasedSince[b];
        s.frameHeld[b] = s.held[b];
        s.pressedSince[b] = s.releasedSince[b] = false;
    }
    s.frameScroll = s.scroll;
    s.scroll = Vector2{};

    s.frameTouches.clear();
    for (auto it = s.fed.begin(); it != s.fed.end();) {
        FedTouch& f = it->second;
        // A tap that goes down and up between two frames reads Began at the first latch, Ended at
        // the second, and is erased here at the third.
        if (f.reportedEnd) {
            it = s.fed.erase(it);
            continue;
        }
        Touch t;
        t.fingerId = it->first;
        t.position = f.position;
        // Measured from the last latch, not the last move: fed x positions 14 and 20 after a
        // latched 10 give a delta of 10.
        t.deltaPosition = f.begun ? Vector2{} : f.position - f.latchedPosition;
        if (f.begun) {
            // A touch that began and ended between two frames is seen as begun now and ended next frame.
            t.phase = TouchPhase::Began;
            f.begun = false;
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.reportedEnd = true;
        } else {
            t.phase = t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        f.latchedPosition = f.position;
        s.frameTouches.push_back(t);
        ++it;
    }
}

void Input::Reset() {
    // Held buttons and touches vanish without an up or an end being reported.
    S() = State{};
}

} // namespace engine

#pragma once

union SDL_Event;

namespace desktop {

// Typing into the game's text fields: while a field has the focus, SDL's text input runs and its text and
// the editing keys go to that field (and not to the game's own keys); the system clipboard serves copy and
// paste.
class TextInput {
public:
    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // True when the event was the focused field's.
    bool Feed(const SDL_Event& e);
    // Starts or stops SDL's text input as a field gains or loses the focus; once per frame.
    void Sync();

private:
    bool active_ = false;
};

} // namespace desktop

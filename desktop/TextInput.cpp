/*
 * Routes SDL keyboard events and the system clipboard to whichever InputField has focus. Feed
 * returns true when it consumed the event and false when the caller may use it. Sync compares
 * focus with active_ and turns SDL text input on or off to match, so it has to run after focus
 * changes for typed characters to arrive. The clipboard handlers last from constructor to
 * destructor.
 */
#include "desktop/TextInput.h"

#include "desktop/SdlLibrary.h"

#include <string>

#include "engine/ui/InputField.h"

namespace desktop {

using engine::InputField;

TextInput::TextInput() {
    InputField::SetClipboard(
        [] {
            std::string text;
            // SDL hands over an allocated string, so it is copied and then freed; null yields
            // empty text.
            if (char* clip = SDL_GetClipboardText()) {
                text = clip;
                SDL_free(clip);
            }
            return text;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    // SDL starts text input with the window on some systems; the game asks for it only while editing.
    SDL_StopTextInput();
}

TextInput::~TextInput() {
    InputField::SetClipboard({}, {});
    if (active_)
        SDL_StopTextInput();
}

bool TextInput::Feed(const SDL_Event& e) {
    InputField* field = InputField::Focused();
    if (!field)
        return false;
    // Characters arrive here, not as key presses: typing "a" sends a key-down that is consumed
    // below without effect, then this event inserts the letter.
    if (e.type == SDL_TEXTINPUT) {
        field->InsertText(e.text.text);
        return true;
    }
    // Unfinished input-method text is consumed without changing the field.
    if (e.type == SDL_TEXTEDITING)
        return true;
    // Ctrl releases pass through, so code that saw Ctrl go down before the field gained focus can
    // also see it come up.
    if (e.type == SDL_KEYUP)
        return e.key.keysym.sym != SDLK_LCTRL && e.key.keysym.sym != SDLK_RCTRL;
    if (e.type != SDL_KEYDOWN)
        return false;
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
    using Key = InputField::Key;
    switch (e.key.keysym.sym) {
    case SDLK_LEFT:
        field->PressKey(Key::Left, shift);
        break;
    case SDLK_RIGHT:
        field->PressKey(Key::Right, shift);
        break;
    case SDLK_HOME:
        field->PressKey(Key::Home, shift);
        break;
    case SDLK_END:
        field->PressKey(Key::End, shift);
        break;
    case SDLK_BACKSPACE:
        field->PressKey(Key::Backspace);
        break;
    case SDLK_DELETE:
        field->PressKey(Key::Delete);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        field->PressKey(Key::Submit);
        break;
    case SDLK_ESCAPE:
        field->PressKey(Key::Cancel);
        break;
    case SDLK_a:
        if (ctrl)
            field->PressKey(Key::SelectAll);
        break;
    case SDLK_c:
        if (ctrl)
            field->PressKey(Key::Copy);
        break;
    case SDLK_x:
        if (ctrl)
            field->PressKey(Key::Cut);
        break;
    case SDLK_v:
        if (ctrl)
            field->PressKey(Key::Paste);
        break;
    default:
        break;
    }
    // Every key belongs to the field while it is edited: typing a D or a space does not press the game's
    // keys.
    return true;
}

void TextInput::Sync() {
    const bool want = InputField::Focused() != nullptr;
    // Moving focus straight from one field to another leaves want true, so text input is not
    // restarted.
    if (want == active_)
        return;
    active_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace desktop

/*
 * Keeps a one-line text with a caret and an anchor, all as byte offsets into UTF-8, and renders
 * them into the text component. Edits by key or typing change the text and then go through
 * Changed, which restarts the blink, redraws and notifies; plain caret moves go through SetCaret
 * and notify nobody. A single shared reference names the focused field, so activating one field
 * ends the editing of another. Update ends the editing on a press outside and drives the blinking.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}

struct Clipboard {
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;
    std::string own; // used while the front end installs none
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9) the byte A9 matches and the lead
// byte C3 does not.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Start of the character before the offset: in "aé", which is 3 bytes long, 3 goes to 1 and 1 goes
// to 0.
size_t PrevChar(const std::string& s, size_t at) {
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && IsContinuation(static_cast<unsigned char>(s[at])))
        --at;
    return at;
}

size_t NextChar(const std::string& s, size_t at) {
    if (at >= s.size())
        return s.size();
    ++at;
    while (at < s.size() && IsContinuation(static_cast<unsigned char>(s[at])))
        ++at;
    return at;
}

// Counts the bytes that start a character, so "aé" is 2 characters in 3 bytes.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

// One line: line breaks and other control characters become nothing.
std::string OneLine(const std::string& utf8) {
    std::string out;
    // The cast matters: where char is signed, the bytes of non-ASCII characters are negative and
    // would be dropped as control characters.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

// The text as rich text shows it literally: a '<' that would open a tag is shown as a look-alike.
std::string Literal(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '<' ? std::string("\xE2\x80\xB9") : std::string(1, c); // single left angle quotation mark
    return out;
}

} // namespace

// Registers the settings only; caret, anchor and blink are run-time state.
void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_);
}

InputField* InputField::Focused() {
    return FocusedRef().get();
}

void InputField::SetClipboard(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    TheClipboard().get = std::move(get);
    TheClipboard().set = std::move(set);
}

void InputField::SetTextWithoutNotify(std::string value) {
    value = OneLine(value);
    if (characterLimit_ > 0)
        while (CharCount(value) > static_cast<size_t>(characterLimit_))
            value.erase(PrevChar(value, value.size()));
    text_ = std::move(value);
    caret_ = anchor_ = text_.size();
    Refresh();
}

void InputField::SetText(std::string value) {
    // Compared after cleaning and cutting, so a value that ends up as the same text raises no
    // event.
    std::string before = text_;
    SetTextWithoutNotify(std::move(value));
    if (text_ != before)
        onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    // The other field finishes first, so its onEndEdit handlers run before this one takes the
    // focus.
    if (InputField* other = Focused(); other && other != this)
        other->DeactivateInputField();
    FocusedRef() = Ref<InputField>(this);
    caret_ = anchor_ = text_.size();
    blink_ = 0;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!isFocused())
        return;
    // Cleared before the redraw, which then leaves out the caret, and before the event, so a
    // handler that calls this method again returns at once instead of raising onEndEdit twice.
    FocusedRef() = nullptr;
    anchor_ = caret_;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::SetCaret(size_t position, bool extendSelection) {
    position = std::min(position, text_.size());
    // An offset inside a character moves back to its start: in "aé", 2 becomes 1.
    while (position > 0 && position < text_.size() &&
           IsContinuation(static_cast<unsigned char>(text_[position])))
        --position;
    caret_ = position;
    if (!extendSelection)
        anchor_ = caret_;
    blink_ = 0;
    Refresh();
}

std::string InputField::SelectedText() const {
    size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    return text_.substr(from, to - from);
}

// Leaves redrawing and notifying to the caller, which may still have text to insert. Without a
// selection it erases nothing.
void InputField::DeleteSelection() {
    size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
}

void InputField::InsertText(const std::string& utf8) {
    std::string add = OneLine(utf8);
    // Empty input still goes on when there is a selection, so pasting nothing deletes it.
    if (add.empty() && !HasSelection())
        return;
    DeleteSelection();
    if (characterLimit_ > 0) {
        // Measured after the selection is gone, so its characters free up room. SetCharacterLimit
        // does not cut existing text, and the min keeps the unsigned subtraction from wrapping:
        // limit 5 with 7 characters gives 5 - 5 = 0.
        size_t room = static_cast<size_t>(characterLimit_) -
                      std::min(CharCount(text_), static_cast<size_t>(characterLimit_));
        while (CharCount(add) > room)
            add.erase(PrevChar(add, add.size()));
    }
    text_.insert(caret_, add);
    caret_ += add.size();
    anchor_ = caret_;
    Changed();
}

void InputField::PressKey(Key key, bool shift) {
    switch (key) {
    case Key::Left:
        // Without Shift, an arrow collapses the selection to its near end instead of stepping a
        // character.
        if (HasSelection() && !shift)
            SetCaret(std::min(caret_, anchor_));
        else
            SetCaret(PrevChar(text_, caret_), shift);
        break;
    case Key::Right:
        if (HasSelection() && !shift)
            SetCaret(std::max(caret_, anchor_));
        else
            SetCaret(NextChar(text_, caret_), shift);
        break;
    case Key::Home:
        SetCaret(0, shift);
        break;
    case Key::End:
        SetCaret(text_.size(), shift);
        break;
    case Key::Backspace:
        // Selects the previous character so that one path deletes both cases. At the start of the
        // text the selection stays empty and no event is raised.
        if (!HasSelection())
            anchor_ = PrevChar(text_, caret_);
        if (HasSelection()) {
            DeleteSelection();
            Changed();
        }
        break;
    case Key::Delete:
        if (!HasSelection())
            anchor_ = NextChar(text_, caret_);
        if (HasSelection()) {
            DeleteSelection();
            Changed();
        }
        break;
    case Key::SelectAll:
        anchor_ = 0;
        caret_ = text_.size();
        Refresh();
        break;
    case Key::Copy:
    case Key::Cut:
        // Leaves the clipboard as it was when nothing is selected.
        if (!HasSelection())
            break;
        if (TheClipboard().set)
            TheClipboard().set(SelectedText());
        else
            TheClipboard().own = SelectedText();
        if (key == Key::Cut) {
            DeleteSelection();
            Changed();
        }
        break;
    case Key::Paste:
        InsertText(TheClipboard().get ? TheClipboard().get() : TheClipboard().own);
        break;
    case Key::Submit:
    case Key::Cancel:
        // Both keys keep the text as typed; Cancel does not bring back the earlier one.
        DeactivateInputField();
        break;
    }
}

void InputField::Changed() {
    blink_ = 0;
    // Redrawn before the handlers run, so a handler that sets the text has the last word on what
    // is shown.
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    // A click in a field already being edited leaves its caret and selection alone.
    if (!isFocused())
        ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Otherwise the shared reference would go on naming a disabled field. Raises onEndEdit if the
    // field was focused.
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!isFocused())
        return;
    // A press anywhere else ends the editing.
    auto* rect = GetComponent<RectTransform>();
    auto pressedOutside = [&](Vector2 at) {
        // Without a rectangle, every press counts as outside.
        return !rect || !RectTransformUtility::RectangleContainsScreenPoint(rect, at);
    };
    bool outside = false;
    if (Input::GetMouseButtonDown(0)) {
        Vector3 m = Input::mousePosition();
        outside = pressedOutside({m.x, m.y});
    }
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && pressedOutside(t.position))
            outside = true;
    if (outside) {
        DeactivateInputField();
        return;
    }
    // The caret blinks twice a second, on real time.
    float before = blink_;
    // Wraps within one second: 0.98 plus 0.05 becomes 0.03. The caret shows in the first half and
    // is hidden in the second.
    blink_ = std::fmod(blink_ + Time::unscaledDeltaTime(), 1.0f);
    // Redraws only when the caret switches: going from 0.48 to 0.52 does, going from 0.52 to 0.56
    // does not.
    if ((before < 0.5f) != (blink_ < 0.5f))
        Refresh();
}

void InputField::Refresh() {
    const bool editing = isFocused();
    if (Text* shown = textComponent_.get()) {
        // The highlight needs colour tags; Literal keeps the user's own text from being read as
        // tags.
        shown->SetSupportRichText(true);
        if (!editing) {
            shown->SetText(Literal(text_));
        } else {
            size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
            // The hidden phase writes a space, so the text after the caret does not close up
            // completely.
            std::string caret = blink_ < 0.5f ? "|" : " ";
            // Cut first and converted afterwards: Literal turns a one-byte '<' into three bytes,
            // so the offsets fit text_ but not its result.
            std::string before = Literal(text_.substr(0, from));
            std::string selected = Literal(text_.substr(from, to - from));
            std::string after = Literal(text_.substr(to));
            // The caret is drawn at the moving end of the selection: in front when it was extended
            // to the left, behind when to the right.
            if (from == to)
                shown->SetText(before + caret + after);
            else if (caret_ == from)
                shown->SetText(before + caret + "<color=#2f7dff>" + selected + "</color>" + after);
            else
                shown->SetText(before + "<color=#2f7dff>" + selected + "</color>" + caret + after);
        }
    }
    if (Text* hint = placeholder_.get())
        hint->gameObject()->SetActive(text_.empty() && !editing);
}

} // namespace engine

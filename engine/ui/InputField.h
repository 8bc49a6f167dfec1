#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

template <typename C> class TypeBuilder;

// A one-line text field. A click focuses it (and places the caret at the end); typed text comes in through
// the front end while a field has the focus: characters are inserted at the caret, replacing the selection,
// and editing keys move the caret, extend the selection (with Shift), delete, select all, copy, cut and
// paste through the clipboard the front end installs. A click elsewhere, Enter or Escape ends the editing.
// The text component shows the text, the caret ("|") and the selection (highlighted); the placeholder
// shows while the text is empty and the field is not being edited.
class InputField : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(TypeBuilder<InputField>& t);

    enum class Key { Left, Right, Home, End, Backspace, Delete, SelectAll, Copy, Cut, Paste, Submit, Cancel };

    // Raised on every change of the text, and with the text when editing ends.
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to characterLimit), caret at its end, without raising onValueChanged.
    void SetTextWithoutNotify(std::string text);
    void SetText(std::string text);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit) { characterLimit_ = limit; }
    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text) {
        textComponent_ = text;
        Refresh();
    }
    Text* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Text* hint) {
        placeholder_ = hint;
        Refresh();
    }

    bool isFocused() const { return Focused() == this; }
    void ActivateInputField();
    void DeactivateInputField();
    // Caret and selection as byte offsets into the UTF-8 text, always on character boundaries; the
    // selection runs between the anchor and the caret.
    size_t caretPosition() const { return caret_; }
    size_t selectionAnchor() const { return anchor_; }
    void SetCaret(size_t position, bool extendSelection = false);
    std::string SelectedText() const;

    // Editing, as the front end feeds it to the focused field.
    void InsertText(const std::string& utf8);
    void PressKey(Key key, bool shift = false);

    // The field being edited, or null. The front end starts text input while there is one.
    static InputField* Focused();
    // The clipboard (the front end installs the system's; without one, a clipboard inside the game).
    static void SetClipboard(std::function<std::string()> get, std::function<void(const std::string&)> set);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;
    void Update() override;

private:
    void Changed();
    void Refresh();
    void DeleteSelection();
    bool HasSelection() const { return caret_ != anchor_; }

    std::string text_;
    int characterLimit_ = 0; // 0: no limit, in characters
    Ref<Text> textComponent_;
    Ref<Text> placeholder_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    float blink_ = 0;
};

} // namespace engine

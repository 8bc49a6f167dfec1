// The text field: focus by click, typing at the caret, the editing keys, the selection, the clipboard, and
// what its text component shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace engine;
using Key = InputField::Key;

// The box covers x 100 to 500 and y 600 to 700 of the screen, which is as large as the canvas
// reference, so canvas units and pixels agree here.
class InputFieldTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        Image* box = MakeImage("field", canvas, {100, 600}, {400, 100});
        auto* label =
            MakeRect("Text", box, {0, 0}, {0, 0}, {400, 100}, {0, 0})->gameObject()->AddComponent<Text>();
        auto* hint =
            MakeRect("Hint", box, {0, 0}, {0, 0}, {400, 100}, {0, 0})->gameObject()->AddComponent<Text>();
        // Both texts cover the whole box. With their raycasts off a click lands on the box image,
        // the object that carries the field.
        label->SetRaycastTarget(false);
        hint->SetRaycastTarget(false);
        hint->SetText("type here");
        field = box->gameObject()->AddComponent<InputField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        this->label = label;
        this->hint = hint;
        // Each notification is appended, so a test can check how many came and in what order, not
        // just the last value.
        field->onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Subscribe([this](const std::string& t) { ended.push_back(t); });
    }
    void TearDown() override {
        // The world outlives these members; its end must not call into them.
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
        // The clipboard hooks are static and would otherwise stay installed for later tests,
        // holding a reference to a string local to the test that set them.
        InputField::SetClipboard({}, {});
        UiTest::TearDown();
    }
    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ended;
};

// The first click, at (300, 650), is the middle of the box; the second, at (900, 1500), is outside
// it and over no other graphic.
TEST_F(InputFieldTest, AClickFocusesItTypingGoesInAtTheCaretAndAClickElsewhereEndsTheEditing) {
    EXPECT_TRUE(hint->gameObject()->activeSelf()) << "empty and not edited: the placeholder shows";
    Click({300, 650});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), field);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    field->InsertText("15");
    // Home puts the caret before the 1, so the next text goes in front of it and leaves the caret
    // at index 6, between "level " and "15".
    field->PressKey(Key::Home);
    field->InsertText("level ");
    EXPECT_EQ(field->text(), "level 15");
    EXPECT_EQ(label->text(), "level |15") << "the caret shows where typing goes";
    // Each insertion reports the whole new text once; moving the caret with Home reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"15", "level 15"}));

    Click({900, 1500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text(), "level 15");
    // Losing the focus reports the final text once, and the caret mark has already gone from the
    // label.
    EXPECT_EQ(ended, (std::vector<std::string>{"level 15"}));
}

// One row of the editing table: the keys are pressed in order, then the typed text goes in, then
// text and selection are compared.
struct EditCase {
    const char* name;
    std::string start;
    // With shift true a caret key extends the selection instead of just moving the caret.
    std::vector<std::pair<Key, bool>> keys; // key, shift
    // Inserted after the last key; an empty string skips the insertion.
    std::string typed;
    std::string text;
    // What must still be selected at the end; empty when the edit or a plain caret key has cleared
    // the selection.
    std::string selected;
};

class InputFieldEditTest : public InputFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputFieldEditTest, KeysMoveTheCaretSelectAndDeleteWholeCharacters) {
    const EditCase& c = GetParam();
    // After these two calls the caret is at the end with nothing selected: the first case turns
    // "abc" into "ab" without moving before its Backspace.
    field->SetTextWithoutNotify(c.start);
    field->ActivateInputField();
    for (auto [key, shift] : c.keys)
        field->PressKey(key, shift);
    if (!c.typed.empty())
        field->InsertText(c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->SelectedText(), c.selected);
}

// In the Shift+Home case a plain Left moves the caret from 4 to 3, and selecting back to 0 gives
// "abc". In the collapse case Left after SelectAll goes to the start of the selection, not one
// step back from its end, so "_" lands before "abcd". The Chinese characters take three bytes each
// in UTF-8, so a Backspace that removed one byte would leave a broken string.
INSTANTIATE_TEST_SUITE_P(
    Keys, InputFieldEditTest,
    ::testing::Values(
        EditCase{"BackspaceAtTheEnd", "abc", {{Key::Backspace, false}}, "", "ab", ""},
        EditCase{"DeleteAtTheStart", "abc", {{Key::Home, false}, {Key::Delete, false}}, "", "bc", ""},
        EditCase{"ShiftLeftSelectsAndTypingReplaces",
                 "abcd",
                 {{Key::Left, true}, {Key::Left, true}},
                 "X",
                 "abX",
                 ""},
        EditCase{
            "ShiftHomeSelectsToTheStart", "abcd", {{Key::Left, false}, {Key::Home, true}}, "", "abcd", "abc"},
        EditCase{"LeftCollapsesASelection",
                 "abcd",
                 {{Key::SelectAll, false}, {Key::Left, false}},
                 "_",
                 "_abcd",
                 ""},
        EditCase{
            "BackspaceTakesAWholeChineseCharacter", "测试模式", {{Key::Backspace, false}}, "", "测试模", ""},
        EditCase{
            "RightStepsOverAWholeCharacter", "é1", {{Key::Home, false}, {Key::Right, true}}, "", "é1", "é"},
        EditCase{
            "SelectAllAndDeleteEmpties", "abc", {{Key::SelectAll, false}, {Key::Delete, false}}, "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheClipboardAndStayOnOneLine) {
    std::string clipboard;
    // Stands in for the system clipboard: the first hook reads the local string and the second
    // writes it, so the test can look at it and change it directly.
    InputField::SetClipboard([&] { return clipboard; }, [&](const std::string& t) { clipboard = t; });
    field->SetTextWithoutNotify("hello world");
    field->ActivateInputField();
    // From the end at 11, five steps with shift bring the caret to 6 and select "world".
    for (int i = 0; i < 5; ++i)
        field->PressKey(Key::Left, true);
    field->PressKey(Key::Copy);
    EXPECT_EQ(clipboard, "world");
    // Cut removes the selection and leaves the caret at 6, after the space, where the later paste
    // goes in.
    field->PressKey(Key::Cut);
    EXPECT_EQ(field->text(), "hello ");
    clipboard = "big\nwide";
    field->PressKey(Key::Paste);
    EXPECT_EQ(field->text(), "hello bigwide") << "a pasted line break is left out";
}

TEST_F(InputFieldTest, TheCharacterLimitCutsTypingAndPasting) {
    // The limit counts characters, not bytes: "123模" is four characters but six bytes in UTF-8.
    field->SetCharacterLimit(4);
    field->ActivateInputField();
    field->InsertText("12345");
    EXPECT_EQ(field->text(), "1234");
    field->PressKey(Key::Backspace);
    // One place is free after the Backspace, so the first character fits and the second is
    // dropped; the insertion is cut, not refused as a whole.
    field->InsertText("模式");
    EXPECT_EQ(field->text(), "123模");
}

TEST_F(InputFieldTest, ATextWithATagShowsLiterallyAndTheSelectionIsHighlighted) {
    field->SetTextWithoutNotify("<b>x");
    EXPECT_EQ(label->text().find("<b>"), std::string::npos) << "shown as typed, not as markup";
    field->ActivateInputField();
    field->PressKey(Key::SelectAll);
    // The highlight is markup inside the label's own text, so a colour tag appears there although
    // the typed text has none.
    EXPECT_NE(label->text().find("<color="), std::string::npos);
}

} // namespace

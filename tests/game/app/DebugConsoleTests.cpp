// The developer console: how commands build their argument forms and what they warn of, the output's 40
// lines, when test mode starts, and the window on the shipped template driven by pointer input.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/host/Host.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/DebugCommand.h"
#include "game/app/DebugConsole.h"
#include "game/app/Reg.h"
#include "game/platform/AndroidAPI.h"
#include "support/DialogWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace Tessel::DebugConsole;
using Values = std::map<uint16_t, std::string>;

// --- argument forms and their warnings ---

struct FormCase {
    const char* name;
    // A function and not a finished command, because the warnings are raised during construction
    // and the log capture has to be running by then.
    std::function<Command()> make;
    std::vector<std::pair<uint16_t, CommandArgType>> args; // the form, in order
    std::string warning;                                   // empty: none
};

TEST(DebugCommandForms, ConstructorsBuildTheFormAndWarnOfMisuse) {
    const auto noop = [](const Values&) {};
    const std::vector<FormCase> cases = {
        {"simple command: no form",
         [] {
             return Command(
                 "a", [] {}, false);
         },
         {},
         ""},
        {"callback form gets Execution last",
         [&] {
             // Two arguments go in and three come out: the constructor adds the send button
             // itself, with id 65535.
             return Command("b", noop,
                            {CommandArg(1, "x", CommandArgType::Choice, true, "False"),
                             CommandArg(2, "n", CommandArgType::InputField, true)});
         },
         {{1, CommandArgType::Choice}, {2, CommandArgType::InputField}, {65535, CommandArgType::SendButton}},
         ""},
        {"callback form with an argument of id 65535",
         [&] { return Command("c", noop, {CommandArg(65535, "x", CommandArgType::InputField, true)}); },
         {{65535, CommandArgType::InputField}, {65535, CommandArgType::SendButton}},
         "简单带参命令构造中，参数id不可为65535"},
        {"own form with a send button",
         [] {
             // A send button satisfies the form whatever its id, here 9, so no warning follows.
             CommandArg send(9, "Go", CommandArgType::SendButton);
             return Command("d", {CommandArg(1, "x", CommandArgType::InputField, true), send});
         },
         {{1, CommandArgType::InputField}, {9, CommandArgType::SendButton}},
         ""},
        {"own form without a send button",
         [] { return Command("e", {CommandArg(1, "x", CommandArgType::Button)}); },
         {{1, CommandArgType::Button}},
         "带参命令:e,没有Execution按钮"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the console's output, so the line count below covers this case alone.
        DC::Reset();
        LogCapture log;
        Command command = c.make();
        std::vector<std::pair<uint16_t, CommandArgType>> got;
        for (const CommandArg& arg : command.args)
            got.emplace_back(arg.id, arg.argType);
        // Compares ids and kinds in order. The argument with the reserved id 65535 stays in its
        // form despite the warning, so that id appears twice there.
        EXPECT_EQ(got, c.args);
        // Just the added button has both this kind and this id; the send button with id 9 keeps
        // its own label.
        for (const CommandArg& arg : command.args)
            if (arg.argType == CommandArgType::SendButton && arg.id == Command::EXECUTION_ID) {
                EXPECT_EQ(arg.desplayMsa, "Execution");
            }
        // A case without a warning must leave the output empty and the log without an <END> mark.
        if (c.warning.empty()) {
            EXPECT_EQ(log.Text().find("<END>"), std::string::npos) << log.Text();
            EXPECT_TRUE(DC::OutputLines().empty());
        } else {
            EXPECT_NE(log.Text().find(c.warning), std::string::npos) << log.Text();
            ASSERT_EQ(DC::OutputLines().size(), 1u) << "the developer sees it in the console too";
            // Console warnings are wrapped in a yellow colour tag after the line prefix.
            EXPECT_EQ(DC::OutputLines()[0], "\n-> <color=#faff00>" + c.warning + "</color>");
        }
    }
    // The console's state is static, so it is cleared for the next test as well.
    DC::Reset();
}

TEST(DebugCommandForms, ActionsAttachOnlyToTheirKindOfArgument) {
    struct Case {
        CommandArgType type;
        bool buttonOk, sendOk;
        const char* typeName;
    };
    // Button and SendButton each accept one kind of action; Choice and InputField refuse both.
    for (const Case& c : {Case{CommandArgType::Button, true, false, "Button"},
                          Case{CommandArgType::SendButton, false, true, "SendButton"},
                          Case{CommandArgType::Choice, false, false, "Choice"},
                          Case{CommandArgType::InputField, false, false, "InputField"}}) {
        SCOPED_TRACE(c.typeName);
        CommandArg arg(1, "x", c.type);
        const std::string error = std::string("命令参数为: ") + c.typeName + "，注册事件失败。";
        // Returns an empty string when the action is accepted, so success and the expected error
        // text can be compared in one check.
        auto message = [](const std::function<void()>& attach) {
            try {
                attach();
            } catch (const std::logic_error& e) {
                return std::string(e.what());
            }
            return std::string();
        };
        EXPECT_EQ(message([&] { arg.SetButtonAction([] {}); }), c.buttonOk ? "" : error);
        EXPECT_EQ(message([&] { arg.SetSendAction([](const Values&) {}); }), c.sendOk ? "" : error);
    }
}

TEST(DebugCommandForms, SendCollectsEveryValueCarryingArgumentAndMaySafelyReplaceItsCommand) {
    DC::Reset();
    Values sent;
    int runs = 0;
    DC::AddCommand(Command("add",
                           [&](const Values& values) {
                               // Copied before the command is replaced, so the check below does
                               // not depend on anything the replacement frees.
                               sent = values;
                               ++runs;
                               // Replacing the command frees the arguments of the one whose send is running.
                               DC::AddCommand(Command("add", [](const Values&) {}, {}));
                           },
                           {CommandArg(1, "on", CommandArgType::Choice, true, "True"),
                            CommandArg(2, "button", CommandArgType::Button, false, "ignored"),
                            CommandArg(3, "text", CommandArgType::InputField, true, "12")}));
    // Nothing has been typed, so the initial values are sent. The Button argument is left out
    // although it was given a value.
    DC::FindCommand("add")->Send();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sent, (Values{{1, "True"}, {3, "12"}}));
    DC::Reset();
}

// --- output ---

TEST(DebugConsoleOutput, KeepsTheLast40LinesAndMarksWarningsAndErrors) {
    DC::Reset();
    // Fills the output exactly to its limit, so the next line is the first to push one out.
    for (int i = 1; i <= 40; ++i)
        DC::Print("line " + std::to_string(i));
    ASSERT_EQ(DC::OutputLines().size(), 40u);
    EXPECT_EQ(DC::OutputLines().front(), "\n-> line 1");
    DC::Warning("careful");
    ASSERT_EQ(DC::OutputLines().size(), 40u) << "the 41st line drops the first";
    EXPECT_EQ(DC::OutputLines().front(), "\n-> line 2");
    EXPECT_EQ(DC::OutputLines().back(), "\n-> <color=#faff00>careful</color>");
    DC::Error("broken");
    // The error is the 42nd line, so the second line has gone too.
    EXPECT_EQ(DC::OutputLines().front(), "\n-> line 3");
    EXPECT_EQ(DC::OutputLines().back(), "\n-> <color=#fa0000>broken</color>");
    DC::Reset();
}

// --- the window and test mode, on the shipped template ---

class DebugConsoleWindowTest : public testutil::DialogWorldTest {
protected:
    // The host is cleared before the recording toast call is registered, and PlatformAPI is
    // initialised last, when that call is in place.
    void BeforeWorld() override {
        DC::Reset();
        engine::Settings::Reload();
        engine::Host::Reset();
        // A host that records its toasts, bound as the game binds it at start-up.
        engine::Host::RegisterCall(AndroidAPI::ClassName(AndroidAPI::MAIN_ACTIVITY),
                                   AndroidAPI::Method::SHOW_TOAST, [this](const engine::HostArgs& args) {
                                       // A toast without arguments is recorded as empty text, so
                                       // it still counts.
                                       toasts.push_back(args.empty() ? "" : args[0]);
                                       return engine::HostValue{};
                                   });
        Core::Reg::PlatformAPI().Initialize();
    }
    // The recorded toast call holds a pointer to this fixture, so the host is reset before the
    // fixture goes away. PlatformAPI is then initialised again on the empty host, and the settings
    // are reloaded because tests change them. The base tear-down runs last.
    void TearDown() override {
        DC::Reset();
        engine::Application::SetAdvertisingIdProvider({});
        engine::Host::Reset();
        Core::Reg::PlatformAPI().Initialize();
        engine::Settings::Reload();
        testutil::DialogWorldTest::TearDown();
    }

    // The first command added makes the window, as the launcher's commands do at start-up.
    DebugConsole* Make() {
        // Whatever decides test mode has to be arranged before this call, since the tests read the
        // result as soon as the window has run briefly.
        DC::AddCommand(Command(
            "tick", [this] { ++ticks; }, false));
        DebugConsole* console = DebugConsole::Instance();
        // Gives the window time to start before a test looks at its state.
        Run(0.1);
        return console;
    }
    bool ButtonShown(DebugConsole* console) const {
        // Looks at the whole parent chain, so a button under a hidden parent counts as not shown.
        return console->openButton->gameObject()->activeInHierarchy();
    }
    // Entries are found by the bare command title, without the mark shown in front of it. Returns
    // null when there is no such entry.
    engine::Button* Entry(DebugConsole* console, const std::string& title) const {
        engine::Transform* t = console->commandList->transform()->Find(title);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    // The form reuses its widgets and hides those it does not need, so a hidden one is reported as
    // absent.
    engine::GameObject* Widget(DebugConsole* console, const std::string& label) const {
        engine::Transform* t = console->commandMenu->transform()->Find(label);
        return t && t->gameObject()->activeSelf() ? t->gameObject() : nullptr;
    }
    // A click at the control's place as the screen shows it now.
    void Tap(const engine::Component* control) {
        // Opening or folding a form shifts the entries below it, so the layout is refreshed before
        // the click position is taken.
        engine::Canvas::ForceUpdateCanvases();
        Click(control);
    }
    // A press, a move of `by` pixels over ten frames and a release.
    void Drag(engine::Vector2 from, engine::Vector2 by) {
        engine::Input::FeedMousePosition(from);
        engine::Input::FeedMouseButton(0, true);
        // The press gets a frame of its own before the pointer moves, so the drag starts from the
        // control.
        world->Step(engine::World::kFixedStep);
        for (int i = 1; i <= 10; ++i) {
            // Each position is worked out from the start, not added to the last, so the tenth
            // lands exactly on from + by.
            engine::Input::FeedMousePosition(from + by * (i / 10.0f));
            world->Step(engine::World::kFixedStep);
        }
        engine::Input::FeedMouseButton(0, false);
        world->Step(engine::World::kFixedStep);
    }

    std::vector<std::string> toasts;
    int ticks = 0;
};

TEST_F(DebugConsoleWindowTest, OrdinaryDeviceGetsNoButtonAndTheConsoleDoesNotOpen) {
    engine::Application::SetAdvertisingIdProvider(
        [](const engine::Application::AdvertisingIdCallback& answer) {
            answer("0000-not-listed", true, "");
        });
    // An id is available here but is not on this list, which is the ordinary device's situation.
    engine::Settings::SetTestDevices({"6f1c2d3e-0000-4000-8000-000000000001"});
    DebugConsole* console = Make();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->gameObject()->name(), "DebugConsole");
    EXPECT_FALSE(DC::testMode());
    EXPECT_FALSE(ButtonShown(console));
    EXPECT_TRUE(toasts.empty());
    // Asking from code must not get around test mode: the console stays closed and its window
    // inactive.
    DC::OpenConsole();
    Run(0.1);
    EXPECT_FALSE(DC::IsOpen());
    EXPECT_FALSE(console->window->activeSelf());
}

TEST_F(DebugConsoleWindowTest, NoAdvertisingIdIsReportedAndKeepsTheButtonHidden) {
    // Capturing starts before the window is made, because the missing id is reported while it
    // starts. No provider is set in this test.
    LogCapture log;
    DebugConsole* console = Make();
    ASSERT_NE(console, nullptr);
    EXPECT_NE(log.Text().find(DebugConsole::NO_ADVERTISING_ID), std::string::npos);
    EXPECT_FALSE(ButtonShown(console));
}

TEST_F(DebugConsoleWindowTest, TestModeStartsFromTheSettingTheRunsOverrideOrAListedAdvertisingId) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case switches on one source alone, so each has to be enough by itself.
    const std::vector<Case> cases = {
        {"testMode in settings.json", [] { engine::Settings::SetTestMode(true); }},
        {"--dev (the run's override)", [] { engine::Settings::OverrideTestMode(true); }},
        {"advertising id on the list, written in another case and with spaces",
         [] {
             // The listed id has capitals and surrounding spaces while the provider answers in
             // lower case without them, so the comparison has to ignore both differences.
             engine::Settings::SetTestDevices({"  6F1C2D3E-0000-4000-8000-000000000001 "});
             engine::Application::SetAdvertisingIdProvider(
                 [](const engine::Application::AdvertisingIdCallback& answer) {
                     answer("6f1c2d3e-0000-4000-8000-000000000001", true, "");
                 });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts afresh: the old window, settings, provider and toasts are cleared
        // before its own source is arranged, and the new window is made last.
        DC::Reset();
        world->Step(engine::World::kFixedStep); // the reset's window goes
        engine::Settings::Reload();
        engine::Application::SetAdvertisingIdProvider({});
        toasts.clear();
        c.arrange();
        DebugConsole* console = Make();
        ASSERT_NE(console, nullptr);
        EXPECT_TRUE(DC::testMode());
        EXPECT_TRUE(ButtonShown(console));
        // Exactly one toast announces test mode.
        EXPECT_EQ(toasts, (std::vector<std::string>{"测试模式"}));
        DC::OpenConsole();
        Run(0.1);
        EXPECT_TRUE(console->window->activeInHierarchy());
    }
}

TEST_F(DebugConsoleWindowTest, TheButtonTogglesTheWindowAndADragMovesItWithoutToggling) {
    engine::Settings::OverrideTestMode(true);
    DebugConsole* console = Make();
    ASSERT_NE(console, nullptr);
    engine::Button* button = console->openButton.get();
    // The same button opens and closes, so two clicks bring the window back to closed.
    Click(button);
    EXPECT_TRUE(DC::IsOpen());
    EXPECT_TRUE(console->window->activeInHierarchy());
    Click(button);
    EXPECT_FALSE(DC::IsOpen());
    EXPECT_FALSE(console->window->activeInHierarchy());

    auto* rect = button->GetComponent<engine::RectTransform>();
    const engine::Vector2 before = engine::RectTransformUtility::ScreenCenter(rect);
    Drag(before, {-150, -200});
    const engine::Vector2 after = engine::RectTransformUtility::ScreenCenter(rect);
    // The button's centre has to follow the pointer to within a pixel.
    EXPECT_NEAR(after.x, before.x - 150, 1);
    EXPECT_NEAR(after.y, before.y - 200, 1);
    EXPECT_FALSE(DC::IsOpen()) << "a drag does not toggle";

    // Dragged far past the edge, it stays whole on the screen.
    Drag(after, {2000, 0});
    const auto corners = rect->GetWorldCorners();
    const auto screen = console->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Corner 2 gives the right edge and corner 0 the left. The half unit allows for rounding when
    // the button rests against the screen's edge.
    EXPECT_LE(corners[2].x, screen[2].x + 0.5f);
    EXPECT_GE(corners[0].x, screen[0].x - 0.5f);
    Click(button);
    EXPECT_TRUE(DC::IsOpen()) << "still a button where it was left";
}

TEST_F(DebugConsoleWindowTest, TheListRunsSimpleCommandsAndOpensFormsThatRememberTheirValues) {
    engine::Settings::OverrideTestMode(true);
    DebugConsole* console = Make();
    ASSERT_NE(console, nullptr);
    Values sent;
    int sends = 0;
    // The switch starts as "False" and the field empty, so the values sent later can only come
    // from the taps and typing below.
    DC::AddCommand(Command("add",
                           [&](const Values& values) {
                               sent = values;
                               ++sends;
                           },
                           {CommandArg(1, "Coin", CommandArgType::Choice, true, "False"),
                            CommandArg(2, "number", CommandArgType::InputField, true, "")}));
    DC::AddCommand(Command("other", [](const Values&) {},
                           {CommandArg(5, "flag", CommandArgType::Choice, true, "True")}));
    DC::OpenConsole();
    Run(0.1);

    // Entries in order, the help first, each marked by its kind.
    std::vector<std::string> shown;
    // The form sits in the same list as the entries, so it is skipped here along with anything
    // hidden.
    for (engine::Transform* child : console->commandList->transform()->children())
        if (child->gameObject()->activeSelf() && child->gameObject() != console->commandMenu->gameObject())
            shown.push_back(child->gameObject()->GetComponentInChildren<engine::Text>()->text());
    // The test added no Help command; the console supplies it. Two dashes mark a command that runs
    // at once, and the arrow marks one that opens a form.
    EXPECT_EQ(shown, (std::vector<std::string>{"-- Help", "-- tick", "↘ add", "↘ other"}));

    Tap(Entry(console, "tick"));
    EXPECT_EQ(ticks, 1);
    Tap(Entry(console, "Help"));
    EXPECT_EQ(DC::OutputLines().back(), "\n-> Print Msa or Execution Command、ArgCommand");
    // The line has to reach the visible text as well as the stored output.
    EXPECT_NE(console->output->text->text().find("Print Msa or Execution Command、ArgCommand"),
              std::string::npos);

    Tap(Entry(console, "add"));
    Run(0.1);
    ASSERT_EQ(console->commandMenu->shownTitle(), "add");
    EXPECT_EQ(console->commandMenu->transform()->GetSiblingIndex(),
              Entry(console, "add")->transform()->GetSiblingIndex() + 1)
        << "the form opens just below its entry";
    engine::GameObject* coin = Widget(console, "Coin");
    engine::GameObject* number = Widget(console, "number");
    engine::GameObject* execution = Widget(console, "Execution");
    ASSERT_TRUE(coin && number && execution);
    // One tap turns the switch from its initial "False" to on.
    Tap(coin->GetComponent<engine::Toggle>());
    Tap(number->GetComponent<engine::InputField>());
    // The field must have the focus before text is inserted, so the tap is checked first.
    ASSERT_TRUE(number->GetComponent<engine::InputField>()->isFocused());
    number->GetComponent<engine::InputField>()->InsertText("250");
    Tap(execution->GetComponent<engine::Button>());
    EXPECT_EQ(sends, 1);
    // The values arrive under the argument ids 1 and 2, not under the labels on the screen.
    EXPECT_EQ(sent, (Values{{1, "True"}, {2, "250"}}));

    // Another form reuses the switch; coming back shows what was left.
    Tap(Entry(console, "other"));
    Run(0.1);
    ASSERT_EQ(console->commandMenu->shownTitle(), "other");
    // Compares the objects themselves: the widget that was labelled "Coin" now carries "flag".
    EXPECT_EQ(Widget(console, "flag"), coin) << "one switch widget serves both forms";
    EXPECT_TRUE(coin->GetComponent<engine::Toggle>()->isOn());
    // This form has no input field, so the earlier one has to be hidden.
    EXPECT_EQ(Widget(console, "number"), nullptr);
    Tap(Entry(console, "add"));
    Run(0.1);
    // The other form used the same switch in between, so the state shown here has to come from
    // what the command remembered.
    EXPECT_TRUE(Widget(console, "Coin")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(Widget(console, "number")->GetComponent<engine::InputField>()->text(), "250");
    Tap(Entry(console, "add"));
    EXPECT_TRUE(console->commandMenu->shownTitle().empty()) << "a second tap folds the form";
}

} // namespace

/*
 * Keeps the console's commands, output lines and flags in one static record and offers them
 * through DC, while Command and CommandArg describe what an entry does. Changes to the command
 * list or the output raise a revision number, which the views compare with the one they last drew.
 * Opening and closing set a flag first and then let the DebugConsole, when there is one, bring its
 * window into line. Actions run from local copies, because an action may replace the command it
 * belongs to.
 */
#include "game/app/DebugCommand.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.h"
#include "game/app/DebugConsole.h"

namespace Tessel::DebugConsole {

namespace {
struct ConsoleState {
    std::vector<Command> commands;
    std::vector<std::string> output;
    bool open = false;
    bool testMode = false;
    uint64_t commandsRevision = 0;
    uint64_t outputRevision = 0;
};

// A warning of the console's own rules: for the engine log and for the developer looking at the console.
void WarnMisuse(const std::string& text) {
    engine::Log::Warn(text);
    DC::Warning(text);
}

// Built on first use, so it is ready even for a caller that runs during static initialisation.
ConsoleState& State() {
    static ConsoleState state;
    return state;
}

std::string TypeName(CommandArgType type) {
    switch (type) {
    case CommandArgType::Button:
        return "Button";
    case CommandArgType::SendButton:
        return "SendButton";
    case CommandArgType::Choice:
        return "Choice";
    case CommandArgType::InputField:
        return "InputField";
    }
    return "Unknown";
}
} // namespace

CommandArg::CommandArg(uint16_t id, std::string label, CommandArgType type, bool hasData, std::string data)
    : id(id), desplayMsa(std::move(label)), argType(type), hasData(hasData), data(std::move(data)) {}

void CommandArg::SetButtonAction(std::function<void()> action) {
    if (argType != CommandArgType::Button)
        throw std::logic_error("命令参数为: " + TypeName(argType) + "，注册事件失败。");
    buttonAction_ = std::move(action);
}

void CommandArg::SetSendAction(std::function<void(const std::map<uint16_t, std::string>&)> action) {
    if (argType != CommandArgType::SendButton)
        throw std::logic_error("命令参数为: " + TypeName(argType) + "，注册事件失败。");
    sendAction_ = std::move(action);
}

Command::Command(std::string title, std::function<void()> onClick, bool closeWindow)
    : title(std::move(title)), onClick(std::move(onClick)), closeWindow(closeWindow) {}

Command::Command(std::string title,
                 std::function<void(const std::map<uint16_t, std::string>&)> completeCallback,
                 std::vector<CommandArg> givenArgs)
    : title(std::move(title)), args(std::move(givenArgs)) {
    // The reserved id is only warned about: the argument stays in the form, and the send button is
    // added after it all the same.
    for (const auto& arg : args)
        if (arg.id == EXECUTION_ID)
            WarnMisuse("简单带参命令构造中，参数id不可为" + std::to_string(EXECUTION_ID));
    CommandArg send(EXECUTION_ID, "Execution", CommandArgType::SendButton);
    send.SetSendAction(std::move(completeCallback));
    args.push_back(std::move(send));
}

Command::Command(std::string title, std::vector<CommandArg> givenArgs)
    : title(std::move(title)), args(std::move(givenArgs)) {
    // An empty list warns too, and such a command then counts as one without arguments, for which
    // Run returns false.
    bool hasSend = std::any_of(args.begin(), args.end(),
                               [](const CommandArg& a) { return a.argType == CommandArgType::SendButton; });
    // The message reads this->title because the parameter of that name has been moved from.
    if (!hasSend)
        WarnMisuse("带参命令:" + this->title + ",没有Execution按钮");
}

std::map<uint16_t, std::string> Command::Values() const {
    std::map<uint16_t, std::string> values;
    // Arguments that share an id overwrite one another, so the last wins: ids 1, 1, 2 with data a,
    // b, c give 1=b and 2=c.
    for (const auto& arg : args)
        if (arg.hasData)
            values[arg.id] = arg.data;
    return values;
}

void Command::Send() const {
    // Every action gets the values as they stood before the first one ran.
    const auto values = Values();
    // Copies: an action may replace this very command (and so its arguments) while it runs.
    std::vector<std::function<void(const std::map<uint16_t, std::string>&)>> actions;
    for (const auto& arg : args)
        if (arg.argType == CommandArgType::SendButton && arg.sendAction())
            actions.push_back(arg.sendAction());
    for (const auto& action : actions)
        action(values);
}

void DC::AddCommands(std::vector<Command> commands) {
    for (auto& c : commands)
        AddCommand(std::move(c));
}

void DC::AddCommand(Command command) {
    DebugConsole::Instance(); // the first use of the console makes its window
    auto& cmds = State().commands;
    // A title names one command: adding it again drops the old entry and puts the new one at the
    // end. This also invalidates pointers got from FindCommand.
    cmds.erase(
        std::remove_if(cmds.begin(), cmds.end(), [&](const Command& c) { return c.title == command.title; }),
        cmds.end());
    cmds.push_back(std::move(command));
    ++State().commandsRevision;
}

void DC::Print(const std::string& text) {
    auto& out = State().output;
    out.push_back("\n-> " + text);
    // The oldest lines go first: with the limit of 40, the 41st line pushes out the first.
    while (out.size() > lines)
        out.erase(out.begin());
    ++State().outputRevision;
}

void DC::Warning(const std::string& text) {
    Print("<color=#faff00>" + text + "</color>");
}
void DC::Error(const std::string& text) {
    Print("<color=#fa0000>" + text + "</color>");
}
void DC::OpenConsole() {
    if (!State().testMode)
        return;
    // Without a console the flag still stands, and one made later follows it in its Update.
    State().open = true;
    if (DebugConsole* console = DebugConsole::Instance())
        console->SyncWindow();
}
void DC::CloseConsole() {
    State().open = false;
    if (DebugConsole* console = DebugConsole::Instance())
        console->SyncWindow();
}
const std::vector<Command>& DC::Commands() {
    return State().commands;
}

// The pointer goes into the command list itself and holds only until that list next changes.
Command* DC::FindCommand(const std::string& title) {
    for (auto& c : State().commands)
        if (c.title == title)
            return &c;
    return nullptr;
}

bool DC::Run(const std::string& title) {
    const Command* c = FindCommand(title);
    // The constructors that take arguments leave onClick empty, so those commands are refused here
    // and run from their form.
    if (!c || !c->onClick)
        return false;
    auto action = c->onClick; // the command may replace itself while it runs
    bool close = c->closeWindow;
    action();
    if (close)
        CloseConsole();
    return true;
}

std::vector<std::string> DC::ListTexts() {
    std::vector<std::string> texts;
    for (const auto& c : State().commands)
        texts.push_back((c.HasArgs() ? "↘ " : "-- ") + c.title);
    return texts;
}

const std::vector<std::string>& DC::OutputLines() {
    return State().output;
}
uint64_t DC::CommandsRevision() {
    return State().commandsRevision;
}
uint64_t DC::OutputRevision() {
    return State().outputRevision;
}
bool DC::IsOpen() {
    return State().open;
}
bool DC::testMode() {
    return State().testMode;
}
void DC::SetTestMode(bool on) {
    State().testMode = on;
}
void DC::Reset() {
    DebugConsole::Forget();
    // Revisions keep rising, so a view made before the reset still sees the change.
    const uint64_t commands = State().commandsRevision + 1, output = State().outputRevision + 1;
    // A fresh state zeroes the counters, hence the values worked out beforehand: a revision of 7
    // becomes 8, not 0.
    State() = ConsoleState{};
    State().commandsRevision = commands;
    State().outputRevision = output;
}

} // namespace Tessel::DebugConsole

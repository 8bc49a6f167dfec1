#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tessel::DebugConsole {

enum class CommandArgType { Button = 0, SendButton = 1, Choice = 2, InputField = 3 };

// One widget of a command's argument form.
struct CommandArg {
    uint16_t id = 0;
    std::string desplayMsa;
    CommandArgType argType = CommandArgType::Button;
    bool hasData = false;
    std::string data;

    CommandArg() = default;
    CommandArg(uint16_t id, std::string label, CommandArgType type, bool hasData = false,
               std::string data = {});

    // Attaching an action to an argument of the wrong kind is framework misuse and throws.
    void SetButtonAction(std::function<void()> action);
    void SetSendAction(std::function<void(const std::map<uint16_t, std::string>&)> action);

    const std::function<void()>& buttonAction() const { return buttonAction_; }
    const std::function<void(const std::map<uint16_t, std::string>&)>& sendAction() const {
        return sendAction_;
    }

private:
    std::function<void()> buttonAction_;
    std::function<void(const std::map<uint16_t, std::string>&)> sendAction_;
};

struct Command {
    static constexpr uint16_t EXECUTION_ID = 65535;

    std::string title;
    std::function<void()> onClick;
    std::vector<CommandArg> args;
    bool closeWindow = false;

    Command(std::string title, std::function<void()> onClick, bool closeWindow);
    Command(std::string title, std::function<void(const std::map<uint16_t, std::string>&)> completeCallback,
            std::vector<CommandArg> args);
    Command(std::string title, std::vector<CommandArg> args);

    bool HasArgs() const { return !args.empty(); }
    // The values of every argument that carries one, by argument id.
    std::map<uint16_t, std::string> Values() const;
    // Collects the values and calls the send button's action.
    void Send() const;
};

// The facade the rest of the game talks to. It keeps the commands and the output; the window
// (DebugConsole, made on the first command added) shows them.
class DC {
public:
    static constexpr size_t lines = 40;

    static void AddCommands(std::vector<Command> commands);
    static void AddCommand(Command command);
    static void Print(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    // The window opens only in test mode.
    static void OpenConsole();
    static void CloseConsole();

    static const std::vector<Command>& Commands();
    static Command* FindCommand(const std::string& title);
    // Runs a simple command by title as a tap on its entry would; false when there is no such command.
    static bool Run(const std::string& title);
    // The entry texts of the command list ("-- " for simple commands, "↘ " for commands with arguments).
    static std::vector<std::string> ListTexts();
    static const std::vector<std::string>& OutputLines();
    // Rise with every change of the command list and of the output, so views redraw only then.
    static uint64_t CommandsRevision();
    static uint64_t OutputRevision();
    static bool IsOpen();
    static bool testMode();
    static void SetTestMode(bool on);
    // Forgets every command and line and the window (used between test runs).
    static void Reset();
};

} // namespace Tessel::DebugConsole

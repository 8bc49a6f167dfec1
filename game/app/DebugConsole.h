#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/template/TemplateRef.h"
#include "engine/ui/EventHandlers.h"
#include "game/app/DebugCommand.h"

namespace engine {
template <typename C> class TypeBuilder;
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace engine

class ScrollViewNevigation;

namespace Tessel::DebugConsole {

// The output pane: shows the console's printed lines (DC keeps the last `DC::lines`) and follows the newest.
class DebugOutput : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<DebugOutput>& t);

    engine::Ref<engine::Text> text;
    engine::Ref<engine::ScrollRect> scrollRect;

    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    uint64_t shownRevision_ = UINT64_MAX;
};

// The argument form of one command, opened right below its entry in the command list: one widget per
// argument, in the command's order. Widgets are made from the four templates once and reused by later forms;
// what a switch or a text field holds is kept in the command's argument, so reopening a form shows it again.
class CommandMenu : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CommandMenu>& t);

    // One template per CommandArgType, in its order: Button, SendButton, Choice, InputField.
    engine::TemplateRef buttonItem;
    engine::TemplateRef sendItem;
    engine::TemplateRef choiceItem;
    engine::TemplateRef inputItem;

    // Shows the form of the command with that title just after `entry` among the entry's siblings.
    void Show(const std::string& title, engine::Transform* entry);
    void Hide();
    // The title of the command whose form is open; empty when none is.
    const std::string& shownTitle() const { return title_; }

private:
    struct Widget {
        engine::Ref<engine::GameObject> object;
        size_t argIndex = 0;
    };
    Widget* Take(CommandArgType type, size_t& used);
    engine::GameObject* Make(CommandArgType type, size_t slot);
    CommandArg* ArgOf(CommandArgType type, size_t slot, Command** command = nullptr);

    std::array<std::vector<Widget>, 4> pools_;
    std::string title_;
};

// The open button: a tap toggles the console window; a drag moves the button (and does not toggle).
class ConsoleOpenButton : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    static void Reflect(engine::TypeBuilder<ConsoleOpenButton>& t);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

// The console window, made from TemplatePath on first use of the console and kept across scenes. Its open
// button shows only in test mode: the template's enableTest (or the test mode of settings.json and --dev),
// or this device's advertising id on the test-device list (the template's testDiv and the settings'
// testDevices).
class DebugConsole : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "DebugConsole/DebugConsole";
    static constexpr const char* TEST_MODE_TOAST = "测试模式";
    static constexpr const char* NO_ADVERTISING_ID = "不支持广告ID，禁止打开调试按钮";
    static constexpr const char* HELP_TITLE = "Help";
    static constexpr const char* HELP_TEXT = "Print Msa or Execution Command、ArgCommand";

    static void Reflect(engine::TypeBuilder<DebugConsole>& t);

    std::vector<std::string> testDiv;
    bool enableTest = false;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::Button> closeButton;
    // The command list's content; entries are made from commandItem (a Button with a Text below it).
    engine::Ref<engine::RectTransform> commandList;
    engine::TemplateRef commandItem;
    engine::Ref<ScrollViewNevigation> commandScroll;
    engine::Ref<DebugOutput> output;
    engine::Ref<CommandMenu> commandMenu;

    // The console of the running world, made on first call (null without a world or a usable template).
    static DebugConsole* Instance();
    static void Forget();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Shows or hides the window as DC says.
    void SyncWindow();
    // Whether an advertising id is on this console's test-device list (case and spaces aside).
    bool IsTestDevice(const std::string& advertisingId) const;

private:
    void StartTestMode();
    void RebuildList();
    void OnEntry(const std::string& title);

    uint64_t listRevision_ = UINT64_MAX;
    std::vector<engine::Ref<engine::GameObject>> entries_;
    engine::Ref<engine::GameObject> navigateTo_;
};

} // namespace Tessel::DebugConsole

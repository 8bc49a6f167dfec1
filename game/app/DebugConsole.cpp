/*
 * Puts the state kept by DC on the screen and feeds taps and edits back to it. The console is
 * found or made on first use, starts with its window hidden and decides from Awake on whether this
 * device gets test mode. Its Update rebuilds the command list when DC's revision has moved and
 * brings the window into line with DC's open flag. A tap on an entry runs a simple command or
 * opens the argument form, whose pooled widgets look up their argument by command title at the
 * moment of an event. The output pane redraws by the same kind of revision check.
 */
#include "game/app/DebugConsole.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Settings.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/Reg.h"
#include "game/ui/ScrollViewNevigation.h"

namespace Tessel::DebugConsole {

namespace {

// The comma expression runs the four registrations in order during static initialisation; the
// closing true only gives the constant its value.
const bool kRegistered = (engine::RegisterComponent<DebugConsole>("DebugConsole"),
                          engine::RegisterComponent<DebugOutput>("DebugOutput"),
                          engine::RegisterComponent<CommandMenu>("CommandMenu"),
                          engine::RegisterComponent<ConsoleOpenButton>("ConsoleOpenButton"), true);

engine::Ref<DebugConsole> g_console;
// Set while the template is being instantiated. The console's Awake adds the Help command, and
// DC::AddCommand asks for the console again; without this guard that call could start a second
// one.
bool g_creating = false;

// Test-device ids are typed by hand into the settings: case and surrounding spaces do not count.
std::string NormalisedId(const std::string& id) {
    // An id of nothing but whitespace becomes empty, while "  AB-12 " becomes "ab-12".
    size_t begin = id.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = id.find_last_not_of(" \t\r\n");
    std::string out = id.substr(begin, end - begin + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The child named "Label" is preferred because a widget may contain other texts as well; the first
// text found below it is the fallback.
engine::Text* LabelOf(engine::GameObject* widget) {
    if (engine::Transform* label = widget->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>())
            return text;
    return widget->GetComponentInChildren<engine::Text>(true);
}

// Indexes both the widget pools and the per-form counts, so the enum's values must stay 0 to 3,
// matching the four pools.
size_t Slot(CommandArgType type) {
    return static_cast<size_t>(type);
}

} // namespace

// --- the output pane ---

void DebugOutput::Reflect(engine::TypeBuilder<DebugOutput>& t) {
    (void)kRegistered;
    t.Field("text", &DebugOutput::text).Field("scrollRect", &DebugOutput::scrollRect);
}

void DebugOutput::OnEnable() {
    Refresh();
}

void DebugOutput::Update() {
    // The shown revision starts at UINT64_MAX, which no real count reaches, so the first
    // comparison always asks for a draw.
    if (shownRevision_ != DC::OutputRevision())
        Refresh();
}

void DebugOutput::Refresh() {
    // Recorded before the label is checked, so a pane without a text does not try again every
    // frame.
    shownRevision_ = DC::OutputRevision();
    engine::Text* label = text.get();
    if (!label)
        return;
    std::string shown;
    for (const std::string& line : DC::OutputLines())
        shown += line;
    // Every line starts on a new line; the pane's first does not need the break.
    if (!shown.empty() && shown.front() == '\n')
        shown.erase(0, 1);
    label->SetText(shown);
    // The newest line is the one to read.
    if (engine::ScrollRect* scroll = scrollRect.get(); scroll && scroll->content()) {
        // The content has to take its new height before the position is set, since that position
        // is relative to it; 0 is the bottom end, where the newest line stands.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll->content());
        scroll->SetVerticalNormalizedPosition(0);
    }
}

// --- the argument form ---

void CommandMenu::Reflect(engine::TypeBuilder<CommandMenu>& t) {
    t.Field("buttonItem", &CommandMenu::buttonItem)
        .Field("sendItem", &CommandMenu::sendItem)
        .Field("choiceItem", &CommandMenu::choiceItem)
        .Field("inputItem", &CommandMenu::inputItem);
}

// Turns a widget's fixed kind and slot into the argument it stands for now. With input fields at
// arguments 1 and 3, input slot 0 leads to argument 1 and slot 1 to argument 3. The result is null
// when no form is open or the command is gone, and the pointer must not be kept past a change of
// the command list.
CommandArg* CommandMenu::ArgOf(CommandArgType type, size_t slot, Command** command) {
    auto& pool = pools_[Slot(type)];
    if (slot >= pool.size() || title_.empty())
        return nullptr;
    Command* found = DC::FindCommand(title_);
    // The command may have been replaced under the same title since the form was filled, so the
    // stored index can lie past its end, or, as checked next, point to an argument of another
    // kind.
    if (!found || pool[slot].argIndex >= found->args.size())
        return nullptr;
    CommandArg& arg = found->args[pool[slot].argIndex];
    if (arg.argType != type)
        return nullptr;
    if (command)
        *command = found;
    return &arg;
}

// Makes the widget for one slot and subscribes to it once. The handlers hold the kind and slot
// rather than an argument, so Show can give the widget a new argument just by changing argIndex.
engine::GameObject* CommandMenu::Make(CommandArgType type, size_t slot) {
    const engine::TemplateRef* source = type == CommandArgType::Button       ? &buttonItem
                                        : type == CommandArgType::SendButton ? &sendItem
                                        : type == CommandArgType::Choice     ? &choiceItem
                                                                             : &inputItem;
    engine::GameObject* widget = engine::Instantiate(*source, transform());
    if (!widget) {
        engine::Log::Warn("CommandMenu: the widget template \"" + source->path() + "\" gives nothing");
        return nullptr;
    }
    // The handlers test this reference before use, as an event may come when the menu no longer
    // exists.
    engine::Ref<CommandMenu> self(this);
    // A widget serves whichever argument its slot holds now, so the subscriptions outlive every form.
    switch (type) {
    case CommandArgType::Button:
    case CommandArgType::SendButton:
        if (auto* button = widget->GetComponent<engine::Button>())
            button->onClick.Subscribe([self, type, slot] {
                Command* command = nullptr;
                CommandArg* arg = self ? self->ArgOf(type, slot, &command) : nullptr;
                if (!arg)
                    return;
                if (type == CommandArgType::Button) {
                    auto action = arg->buttonAction(); // the action may replace the command
                    if (action)
                        action();
                } else {
                    // Both are local copies for the same reason as above. Only the pressed
                    // button's action runs here, whereas Command::Send runs those of all send
                    // buttons.
                    auto action = arg->sendAction();
                    auto values = command->Values();
                    if (action)
                        action(values);
                }
            });
        break;
    case CommandArgType::Choice:
        if (auto* toggle = widget->GetComponent<engine::Toggle>())
            toggle->onValueChanged.Subscribe([self, type, slot](bool on) {
                // These are the texts a switch stores as its value; Show reads "True" back as on.
                if (CommandArg* arg = self ? self->ArgOf(type, slot) : nullptr)
                    arg->data = on ? "True" : "False";
            });
        break;
    case CommandArgType::InputField:
        if (auto* field = widget->GetComponent<engine::InputField>())
            field->onValueChanged.Subscribe([self, type, slot](const std::string& text) {
                // The edit goes straight into the command's own argument, where Values finds it if
                // the argument has hasData set.
                if (CommandArg* arg = self ? self->ArgOf(type, slot) : nullptr)
                    arg->data = text;
            });
        break;
    }
    return widget;
}

// Hands out the next widget of a kind, making it if needed. The count in used is also the next
// slot, and it rises only on success, so after a failure the next argument of that kind tries the
// same slot. The returned pointer lasts until the pool grows.
CommandMenu::Widget* CommandMenu::Take(CommandArgType type, size_t& used) {
    auto& pool = pools_[Slot(type)];
    // A widget's subscriptions name its slot, so a lost widget is made again in the same slot.
    if (used == pool.size() || !pool[used].object) {
        engine::GameObject* made = Make(type, used);
        if (!made)
            return nullptr;
        if (used == pool.size())
            pool.push_back(Widget{made, 0});
        else
            pool[used].object = made;
    }
    return &pool[used++];
}

void CommandMenu::Show(const std::string& title, engine::Transform* entry) {
    Command* command = DC::FindCommand(title);
    if (!command || !command->HasArgs()) {
        Hide();
        return;
    }
    title_ = title;
    gameObject()->SetActive(true);
    engine::Transform* self = transform();
    // An entry that is null or has another parent leaves the form where it is among its siblings.
    if (entry && entry->parent() == self->parent()) {
        const int at = entry->GetSiblingIndex();
        // Taking the form out of its old place shifts later siblings down by one. With the entry
        // at 5, a form at 2 moves to 5, because the entry itself slides to 4; a form at 8 moves to
        // 6.
        self->SetSiblingIndex(self->GetSiblingIndex() < at ? at : at + 1);
    }

    // Counts the widgets taken so far for each kind; whatever lies beyond these counts at the end
    // is left over from earlier forms.
    std::array<size_t, 4> used{};
    int order = 0;
    const std::vector<CommandArg> args = command->args; // widgets are made while the form is filled
    for (size_t i = 0; i < args.size(); ++i) {
        const CommandArg& arg = args[i];
        Widget* widget = Take(arg.argType, used[Slot(arg.argType)]);
        // An argument without a usable widget is left out, and the rest of the form is still
        // shown.
        if (!widget)
            continue;
        // From here on the widget's handlers act on this argument.
        widget->argIndex = i;
        engine::GameObject* object = widget->object.get();
        object->SetName(arg.desplayMsa);
        object->SetActive(true);
        // Widgets come from separate pools in whatever order they were made, so their places are
        // set anew: for input, switch, input they become 0, 1 and 2.
        object->transform()->SetSiblingIndex(order++);
        if (engine::Text* label = LabelOf(object))
            label->SetText(arg.desplayMsa);
        if (arg.argType == CommandArgType::Choice) {
            // Set without notifying, so filling the form does not count as an edit and write back
            // to the argument. Any data other than exactly "True" shows as off.
            if (auto* toggle = object->GetComponent<engine::Toggle>())
                toggle->SetIsOnWithoutNotify(arg.data == "True");
        } else if (arg.argType == CommandArgType::InputField) {
            if (auto* field = object->GetComponent<engine::InputField>())
                field->SetTextWithoutNotify(arg.data);
        }
    }
    // Leftover widgets are hidden, not destroyed: with three pooled input fields and one in use,
    // slots 1 and 2 wait for a later form.
    for (size_t type = 0; type < pools_.size(); ++type)
        for (size_t i = used[type]; i < pools_[type].size(); ++i)
            if (engine::GameObject* spare = pools_[type][i].object.get())
                spare->SetActive(false);
}

void CommandMenu::Hide() {
    // With the title empty, ArgOf gives null, so a late event from one of the widgets changes
    // nothing.
    title_.clear();
    gameObject()->SetActive(false);
}

// --- the open button ---

void ConsoleOpenButton::Reflect(engine::TypeBuilder<ConsoleOpenButton>&) {}

void ConsoleOpenButton::OnBeginDrag(engine::PointerEventData&) {}

void ConsoleOpenButton::OnDrag(engine::PointerEventData& eventData) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect)
        return;
    // Stays 1 when the button is under no canvas, which leaves the drag distance unscaled.
    float scale = 1;
    if (auto* canvas = GetComponentInParent<engine::Canvas>())
        scale = canvas->rootCanvas()->scaleFactor();
    // The pointer's movement is divided by the canvas scale so the button keeps up with it: 30 at
    // a scale of 2 moves it by 15.
    rect->SetAnchoredPosition(rect->anchoredPosition() + eventData.delta * (1.0f / scale));
    // Kept whole on the screen, so it can always be reached again.
    auto* parent = rect->transform()->parent();
    auto* area = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!area)
        return;
    // Corner 0 supplies the smallest x and y and corner 2 the largest. A left edge at -5 against a
    // limit of 0 gives a shift of 5; an edge within its limit gives none.
    const auto inner = rect->GetWorldCorners();
    const auto outer = area->GetWorldCorners();
    engine::Vector2 shift{};
    if (inner[0].x < outer[0].x)
        shift.x = outer[0].x - inner[0].x;
    else if (inner[2].x > outer[2].x)
        shift.x = outer[2].x - inner[2].x;
    if (inner[0].y < outer[0].y)
        shift.y = outer[0].y - inner[0].y;
    else if (inner[2].y > outer[2].y)
        shift.y = outer[2].y - inner[2].y;
    rect->SetAnchoredPosition(rect->anchoredPosition() + shift);
}

void ConsoleOpenButton::OnEndDrag(engine::PointerEventData&) {}

// --- the console ---

void DebugConsole::Reflect(engine::TypeBuilder<DebugConsole>& t) {
    t.Field("testDiv", &DebugConsole::testDiv)
        .Field("enableTest", &DebugConsole::enableTest)
        .Field("openButton", &DebugConsole::openButton)
        .Field("window", &DebugConsole::window)
        .Field("closeButton", &DebugConsole::closeButton)
        .Field("commandList", &DebugConsole::commandList)
        .Field("commandItem", &DebugConsole::commandItem)
        .Field("commandScroll", &DebugConsole::commandScroll)
        .Field("output", &DebugConsole::output)
        .Field("commandMenu", &DebugConsole::commandMenu);
}

// Tries the known console first, then one already placed in the world, and only then makes one
// from the template.
DebugConsole* DebugConsole::Instance() {
    if (DebugConsole* console = g_console.get())
        return console;
    engine::World* world = engine::World::Current();
    if (!world || g_creating)
        return nullptr;
    if (auto* placed = world->FindObjectOfType<DebugConsole>(true)) {
        g_console = placed;
        return placed;
    }
    g_creating = true;
    engine::GameObject* root = engine::Instantiate(TemplatePath);
    // Cleared before the result is checked, so after a failure the next call tries again.
    g_creating = false;
    auto* console = root ? root->GetComponent<DebugConsole>() : nullptr;
    if (!console) {
        engine::Log::Warn(std::string("the developer console's template \"") + TemplatePath +
                          "\" gives no DebugConsole");
        // The object was made but has no console on it, so it is removed rather than left behind
        // in the world.
        if (root)
            engine::Destroy(root);
        return nullptr;
    }
    root->SetName("DebugConsole");
    engine::DontDestroyOnLoad(root);
    g_console = console;
    return console;
}

void DebugConsole::Forget() {
    // Without a running world there is nothing to take down: the console goes with its world.
    if (DebugConsole* console = g_console.get(); console && engine::World::Current())
        engine::Destroy(console->gameObject());
    g_console = nullptr;
}

void DebugConsole::Awake() {
    if (engine::Button* open = openButton.get()) {
        // The handler only talks to DC, which holds the open flag and calls SyncWindow; outside
        // test mode OpenConsole does nothing.
        open->onClick.Subscribe([] {
            if (DC::IsOpen())
                DC::CloseConsole();
            else
                DC::OpenConsole();
        });
        open->gameObject()->SetActive(false);
    }
    if (engine::Button* close = closeButton.get())
        close->onClick.Subscribe([] { DC::CloseConsole(); });
    if (engine::GameObject* shown = window.get())
        shown->SetActive(false);
    if (CommandMenu* menu = commandMenu.get())
        menu->Hide();
    // Since a title names one command, a later console replaces this entry instead of adding a
    // second Help.
    DC::AddCommand(Command(
        HELP_TITLE, [] { DC::Print(HELP_TEXT); }, false));

    // Either setting is enough by itself, and the advertising id is then not requested.
    if (enableTest || engine::Settings::testMode()) {
        StartTestMode();
        return;
    }
    // The answer may arrive after the console is gone, so the callback holds a reference and tests
    // it first.
    engine::Ref<DebugConsole> self(this);
    const bool asked = engine::Application::RequestAdvertisingIdentifierAsync(
        [self](const std::string& advertisingId, bool, const std::string&) {
            if (!self)
                return;
            if (advertisingId.empty()) {
                engine::Log::Info(NO_ADVERTISING_ID);
                return;
            }
            if (self->IsTestDevice(advertisingId))
                self->StartTestMode();
        });
    if (!asked)
        engine::Log::Info(NO_ADVERTISING_ID);
}

void DebugConsole::OnDestroy() {
    // A console that goes after another has taken its place must leave the newer reference alone.
    if (g_console.get() == this)
        g_console = nullptr;
}

bool DebugConsole::IsTestDevice(const std::string& advertisingId) const {
    const std::string wanted = NormalisedId(advertisingId);
    // Refused before the lists are searched; otherwise a blank entry in a list would match a blank
    // id.
    if (wanted.empty())
        return false;
    auto listed = [&](const std::vector<std::string>& ids) {
        return std::any_of(ids.begin(), ids.end(),
                           [&](const std::string& id) { return NormalisedId(id) == wanted; });
    };
    return listed(testDiv) || listed(engine::Settings::testDevices());
}

void DebugConsole::StartTestMode() {
    // The flag comes before the button, because OpenConsole refuses to open while it is off.
    DC::SetTestMode(true);
    if (engine::Button* open = openButton.get())
        open->gameObject()->SetActive(true);
    Core::Reg::PlatformAPI().ShowToast(TEST_MODE_TOAST);
}

void DebugConsole::Update() {
    // Commands added in a batch cost one rebuild: if the revision went from 3 to 8 since the last
    // frame, the list is still built once.
    if (listRevision_ != DC::CommandsRevision())
        RebuildList();
    SyncWindow();
    // OnEntry leaves the entry here for one scroll; it is cleared even when there is no scroll
    // view.
    if (engine::GameObject* entry = navigateTo_.get()) {
        if (ScrollViewNevigation* scroll = commandScroll.get())
            scroll->Nevigate(entry->GetComponent<engine::RectTransform>());
        navigateTo_ = nullptr;
    }
}

// Called at once when the console is opened or closed, and from Update to pick up changes of the
// flag made elsewhere, such as by DC::Reset.
void DebugConsole::SyncWindow() {
    if (engine::GameObject* shown = window.get(); shown && shown->activeSelf() != DC::IsOpen())
        shown->SetActive(DC::IsOpen());
}

void DebugConsole::RebuildList() {
    // Noted before the work starts, so a change made during the rebuild is seen by the next
    // Update, and a missing list is not retried every frame.
    listRevision_ = DC::CommandsRevision();
    engine::RectTransform* content = commandList.get();
    if (!content)
        return;
    for (auto& old : entries_)
        if (engine::GameObject* entry = old.get()) {
            entry->SetActive(false); // out of the layout now; gone at the frame's end
            engine::Destroy(entry);
        }
    entries_.clear();
    const std::vector<std::string> texts = DC::ListTexts();
    // Texts and titles are both copied in the command list's order, so index i means the same
    // command in each and the loop holds no reference into that list while entries are made.
    std::vector<std::string> titles;
    for (const Command& command : DC::Commands())
        titles.push_back(command.title);
    engine::Ref<DebugConsole> self(this);
    for (size_t i = 0; i < titles.size(); ++i) {
        engine::GameObject* entry = engine::Instantiate(commandItem, content->transform());
        if (!entry) {
            engine::Log::Warn("DebugConsole: the entry template \"" + commandItem.path() +
                              "\" gives nothing");
            // The remaining entries would use the same template, so the loop stops here and keeps
            // those already made.
            break;
        }
        // The title doubles as the object's name, which is how the entry is found again when a
        // form has to be placed below it.
        entry->SetName(titles[i]);
        if (auto* label = entry->GetComponentInChildren<engine::Text>(true)) // the window may be closed
            label->SetText(texts[i]);
        if (auto* button = entry->GetComponent<engine::Button>())
            button->onClick.Subscribe([self, title = titles[i]] {
                if (self)
                    self->OnEntry(title);
            });
        entries_.emplace_back(entry);
    }
    // An open form follows its command's entry, or closes when the command is gone.
    if (CommandMenu* menu = commandMenu.get(); menu && !menu->shownTitle().empty()) {
        // A copy, because shownTitle refers to the menu's own string, which Show and Hide write
        // to.
        const std::string title = menu->shownTitle();
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& e) { return e && e->name() == title; });
        // Calling Show again also refills the form, so a command replaced under the same title
        // appears with its new arguments.
        if (it != entries_.end())
            menu->Show(title, (*it)->transform());
        else
            menu->Hide();
    }
}

void DebugConsole::OnEntry(const std::string& title) {
    Command* command = DC::FindCommand(title);
    // An entry can outlive its command until the next rebuild, and a tap on it then does nothing.
    if (!command)
        return;
    CommandMenu* menu = commandMenu.get();
    if (!command->HasArgs()) {
        if (menu)
            menu->Hide();
        DC::Run(title);
        return;
    }
    if (!menu)
        return;
    if (menu->shownTitle() == title) {
        menu->Hide(); // a second tap folds the form away
        return;
    }
    // When the entry is not found, the form still opens but keeps its place, and no scroll is
    // asked for.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e && e->name() == title; });
    menu->Show(title, it != entries_.end() ? (*it)->transform() : nullptr);
    // The entry comes to the top of the list, so its whole form is in sight: next frame, once the new
    // widgets are laid out.
    if (it != entries_.end())
        navigateTo_ = *it;
}

} // namespace Tessel::DebugConsole

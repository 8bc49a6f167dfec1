/*
 * Runs a parsed script against the live game a little at a time, once per frame. Load reads a file
 * and hands it to Parse, which checks each line against the Commands table and stores it in
 * lines_. AfterFrame then drives a small state machine: Start begins the line at next_, and
 * Continue is called on the following frames until the line ends, after which next_ moves on. The
 * two share waited_, limit_, frame_, from_ and to_, which describe the running line. Fail records
 * a message and stops the run, so no later line is played.
 */
#include "desktop/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/app/SceneMag.h"
#include "game/ui/Dialog.h"

namespace desktop {

namespace {

// Seconds that wait-for, wait-dialog and wait-scene keep trying when the script gives no limit.
constexpr double kDefaultWaitLimit = 120;
constexpr int kDragFrames = 20;

// Counts leave out the command word itself, and both bounds are inclusive.
struct Syntax {
    size_t minArgs, maxArgs;
};
// A new command needs an entry here and a branch in Start, plus one in Continue if it lasts beyond
// its first frame. Without the entry Parse rejects the script; without the Start branch the line
// fails when it is reached.
const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands{
        {"wait", {1, 1}},          {"wait-for", {1, 2}},     {"wait-dialog", {1, 2}}, {"wait-scene", {1, 2}},
        {"tap", {1, 1}},           {"drag", {2, 2}},         {"key", {1, 1}},         {"expect-text", {2, 2}},
        {"expect-dialog", {1, 1}}, {"expect-scene", {1, 1}}, {"screenshot", {1, 1}},  {"type", {1, 1}}};
    return commands;
}

// Splits a line into words; "double quotes" keep spaces (and \" a quote) inside one word.
bool Split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // Words are appended to the caller's vector, and a blank line adds none. The only error is an
    // unclosed quote.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        // A quote opens a quoted word only at the start of a word: a"b c" splits into a"b and c".
        // Text straight after a closing quote starts a new word, so "a"b gives a and b.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                    word += '\n';
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "a quoted word is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        // Also reached with an empty word for "", which counts as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

std::optional<double> Seconds(const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // stod stops at the first character it cannot use, so comparing used with the length
        // rejects input such as "5s". It also accepts "inf" and "nan", which the isfinite test
        // turns away.
        if (used != text.size() || !std::isfinite(v) || v < 0)
            return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An object's name without the "(Clone)" that copies of templates get.
std::string PlainName(const engine::GameObject* o) {
    std::string n = o->name();
    const std::string clone = "(Clone)";
    // The strict comparison lets an object named just "(Clone)" keep its name instead of becoming
    // empty. One suffix is removed per call.
    if (n.size() > clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.resize(n.size() - clone.size());
    return n;
}

// Compares from the last segment upwards, one parent per segment, so a path may start anywhere in
// the hierarchy but may not skip a level: "Panel/Ok" matches Root/Panel/Ok, but not Panel/Row/Ok.
// Each segment may be given with or without the "(Clone)" suffix.
bool MatchesPath(const engine::GameObject* o, const std::vector<std::string>& segments) {
    const engine::Transform* t = o->transform();
    for (size_t i = segments.size(); i-- > 0;) {
        // A null t means the path has more segments than the object has ancestors.
        if (!t || (PlainName(t->gameObject()) != segments[i] && t->gameObject()->name() != segments[i]))
            return false;
        t = t->parent();
    }
    return true;
}

// The root counts as being within itself; a null o is within nothing.
bool IsWithin(const engine::GameObject* o, const engine::GameObject* root) {
    for (const engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root)
            return true;
    return false;
}

// Walks up to the root and puts each name in front, giving a root-first path for failure messages.
std::string Describe(const engine::GameObject* o) {
    std::string path;
    for (const engine::Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
        path = PlainName(t->gameObject()) + (path.empty() ? "" : "/" + path);
    return path.empty() ? "nothing" : "\"" + path + "\"";
}

// Prefers the object's own text, so a button without one is read through the label below it.
engine::Text* TextOf(engine::GameObject* o) {
    if (auto* t = o->GetComponent<engine::Text>())
        return t;
    return o->GetComponentInChildren<engine::Text>();
}

// The screen on top: the last one added over the current one, else the current one.
std::string TopScene() {
    auto* scenes = Tessel::Scene::SceneMag::hasIns() ? Tessel::Scene::SceneMag::Instance() : nullptr;
    if (!scenes)
        return "";
    // Walks backwards to meet the newest entry first, passing over entries that are null or have
    // no obj. An empty result means that no screen is up.
    for (auto it = scenes->additiveScenes.rbegin(); it != scenes->additiveScenes.rend(); ++it)
        if (*it && (*it)->obj)
            return (*it)->name;
    return scenes->current && scenes->current->obj ? scenes->current->name : "";
}

// A script may leave out the "Scenes/" prefix. With no screen up nothing matches, not even an
// empty name.
bool SceneIs(const std::string& want) {
    const std::string top = TopScene();
    return !top.empty() && (top == want || top == "Scenes/" + want);
}

// Turns newlines back into \n, so a quoted text stays on one line of the failure message.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// Feeds mouse and touch alike, with the position first so that the button goes down at p. PressAt,
// MoveTo and ReleaseAt must keep using the same touch number, 0, to act as one gesture.
void PressAt(engine::Vector2 p) {
    engine::Input::FeedMousePosition(p);
    engine::Input::FeedMouseButton(0, true);
    engine::Input::FeedTouchDown(0, p);
}

void MoveTo(engine::Vector2 p) {
    engine::Input::FeedMousePosition(p);
    engine::Input::FeedTouchMove(0, p);
}

void ReleaseAt(engine::Vector2 p) {
    engine::Input::FeedMousePosition(p);
    engine::Input::FeedTouchUp(0, p);
    engine::Input::FeedMouseButton(0, false);
}

} // namespace

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    // The whole file is read before parsing. Binary mode may leave a carriage return at the end of
    // a line, which Parse strips.
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path, error);
}

// Replaces the name and lines but leaves progress fields such as next_ and done_ alone, so it
// belongs before the first AfterFrame. Parsing stops at the first bad line.
bool ScriptRunner::Parse(const std::string& source, const std::string& name, std::string& error) {
    name_ = name;
    lines_.clear();
    std::istringstream in(source);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank lines and comments are skipped, so messages give the line's real
        // place in the file, starting at 1.
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::vector<std::string> words;
        std::string why;
        if (!Split(text, words, why)) {
            error = "script " + name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        // A # opens a comment only at the start of the first word. In `tap Ok # x` the # and x
        // count as arguments, and the line is rejected for having three.
        if (words.empty() || words[0][0] == '#')
            continue;
        auto it = Commands().find(words[0]);
        if (it == Commands().end()) {
            error =
                "script " + name + ":" + std::to_string(number) + ": unknown command \"" + words[0] + "\"";
            return false;
        }
        Line line{number, words[0], {words.begin() + 1, words.end()}, text};
        if (line.args.size() < it->second.minArgs || line.args.size() > it->second.maxArgs) {
            // The "1 or 2" wording works because the two bounds in the table never differ by more
            // than one.
            error =
                "script " + name + ":" + std::to_string(number) + ": \"" + line.command + "\" takes " +
                std::to_string(it->second.minArgs) +
                (it->second.maxArgs > it->second.minArgs ? " or " + std::to_string(it->second.maxArgs) : "") +
                " argument(s), got " + std::to_string(line.args.size());
            return false;
        }
        // `wait` must have a number, while the wait-... commands have one only when a second
        // argument is given. Checking it here is what lets Start dereference the result of Seconds
        // without a test.
        const bool timed =
            line.command == "wait" || (line.command.rfind("wait-", 0) == 0 && line.args.size() == 2);
        if (timed && !Seconds(line.args.back())) {
            error = "script " + name + ":" + std::to_string(number) + ": \"" + line.args.back() +
                    "\" is not a number of seconds";
            return false;
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

// Returns false so that Start can write `return Fail(...)`. It sets done_ as well as failed_,
// which makes later AfterFrame calls return at once.
bool ScriptRunner::Fail(const Line& line, const std::string& what) {
    failed_ = true;
    done_ = true;
    failure_ = "script " + name_ + ":" + std::to_string(line.number) + ": " + line.text + "\n  " + what;
    return false;
}

engine::GameObject* ScriptRunner::FindObject(engine::World& world, const std::string& nameOrPath) {
    std::vector<std::string> segments;
    std::stringstream in(nameOrPath);
    // Empty segments are dropped, so "/A//B" means the same as "A/B".
    for (std::string s; std::getline(in, s, '/');)
        if (!s.empty())
            segments.push_back(s);
    if (segments.empty())
        return nullptr;
    // The newest match wins: a dialog opened last lies over what was there before.
    engine::GameObject* found = nullptr;
    // The scan does not stop at a match, so the one furthest along in world.objects() is returned.
    // Objects that are inactive or being destroyed are not considered.
    for (const auto& o : world.objects())
        if (!o->IsDestroying() && o->activeInHierarchy() && MatchesPath(o.get(), segments))
            found = o.get();
    return found;
}

std::optional<engine::Vector2> ScriptRunner::ScreenPointOf(engine::GameObject* object) {
    if (!object)
        return std::nullopt;
    // An object under a canvas is placed by its rectangle and needs no camera. Anything else is
    // projected through the main camera, and has no place without one.
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        if (object->GetComponentInParent<engine::Canvas>())
            return engine::RectTransformUtility::ScreenCenter(rect);
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return std::nullopt;
    engine::Vector3 at = object->transform()->position();
    // The collider's centre is preferred because an object's position may lie at the edge of its
    // body or outside it.
    if (auto* collider = object->GetComponent<engine::Collider>())
        at = collider->bounds().center;
    engine::Vector3 s = cam->WorldToScreenPoint(at);
    return engine::Vector2(s.x, s.y);
}

std::string ScriptRunner::WhyNotTappable(engine::GameObject* object, engine::Vector2 point) {
    engine::EventSystem* events = engine::EventSystem::current();
    std::vector<engine::RaycastResult> hits;
    // Without an event system hits stays empty, which for an object outside a canvas means that no
    // control covers it.
    if (events)
        hits = events->RaycastAll(point);
    const bool isUi =
        object->GetComponent<engine::RectTransform>() && object->GetComponentInParent<engine::Canvas>();
    // An object outside any canvas can be covered by whatever the event system hits first at that
    // point. Otherwise it needs a collider on itself or below it.
    if (!isUi) {
        if (!hits.empty() && hits.front().gameObject)
            return "it is covered by " + Describe(hits.front().gameObject.get());
        if (!object->GetComponentInChildren<engine::Collider>())
            return "it has no collider, so a tap cannot reach it";
        return "";
    }
    if (!events)
        return "the screen has no event system";
    if (hits.empty() || !hits.front().gameObject)
        return "nothing at its place takes taps";
    engine::GameObject* top = hits.front().gameObject.get();
    // The first hit may be a child of the object, such as the label inside a button, and the tap
    // still counts as reaching it.
    if (!IsWithin(top, object))
        return "it is covered by " + Describe(top);
    return "";
}

// Does the first frame's work of a line; false comes only from Fail. Commands that complete here
// still return true, and Continue ends them on the next frame.
bool ScriptRunner::Start(engine::World& world, const Line& line) {
    // Continue counts from these, so values left by the previous line would cut a wait short or
    // skip the moves of a drag.
    waited_ = 0;
    frame_ = 0;
    const std::string& c = line.command;
    if (c == "wait") {
        limit_ = *Seconds(line.args[0]);
        return true;
    }
    if (c == "wait-for" || c == "wait-dialog" || c == "wait-scene") {
        limit_ = line.args.size() == 2 ? *Seconds(line.args[1]) : kDefaultWaitLimit;
        return true;
    }
    if (c == "tap" || c == "drag") {
        engine::GameObject* from = FindObject(world, line.args[0]);
        if (!from)
            return Fail(line, "there is no active object " + Quoted(line.args[0]));
        auto p = ScreenPointOf(from);
        if (!p)
            return Fail(line, Describe(from) + " has no place on screen (no camera)");
        // Only a tap is checked for being reachable; the two ends of a drag just need a place on
        // screen. Both points are fixed here, so an object that moves afterwards is not followed.
        if (c == "tap") {
            if (std::string why = WhyNotTappable(from, *p); !why.empty())
                return Fail(line, Describe(from) + " is not tappable: " + why);
            from_ = to_ = *p;
        } else {
            engine::GameObject* to = FindObject(world, line.args[1]);
            if (!to)
                return Fail(line, "there is no active object " + Quoted(line.args[1]));
            auto q = ScreenPointOf(to);
            if (!q)
                return Fail(line, Describe(to) + " has no place on screen (no camera)");
            from_ = *p;
            to_ = *q;
        }
        // Only the press is fed here. Continue feeds the moves and the release on later frames, so
        // the game sees the button held for at least one frame.
        PressAt(from_);
        return true;
    }
    // An unset pressKey gives the same failure as a key it refuses.
    if (c == "key") {
        if (!pressKey || !pressKey(line.args[0]))
            return Fail(line, "unknown key " + Quoted(line.args[0]) + " (Escape, Space or D)");
        return true;
    }
    if (c == "type") {
        engine::InputField* field = engine::InputField::Focused();
        if (!field)
            return Fail(line, "no text field is being edited (tap one first)");
        field->InsertText(line.args[0]);
        return true;
    }
    // Compares once and exactly, without waiting. Text that appears later needs a wait line before
    // this one, and a line break is written as \n inside quotes.
    if (c == "expect-text") {
        engine::GameObject* o = FindObject(world, line.args[0]);
        if (!o)
            return Fail(line, "expected text " + Quoted(line.args[1]) + " on " + Quoted(line.args[0]) +
                                  ", found no active object of that name");
        engine::Text* t = TextOf(o);
        if (!t)
            return Fail(line, Describe(o) + " shows no text");
        if (t->text() != line.args[1])
            return Fail(line, "expected " + Quoted(line.args[1]) + " on " + Describe(o) + ", found " +
                                  Quoted(t->text()));
        return true;
    }
    if (c == "expect-dialog") {
        if (!Dialog::CheckDialogShowing(line.args[0])) {
            // Lists the open dialogs for the message, passing over null entries.
            std::string open;
            for (const auto& d : Dialog::dialogs)
                if (d)
                    open += (open.empty() ? "" : ", ") + PlainName(d->gameObject());
            return Fail(line, "expected the dialog " + Quoted(line.args[0]) + ", found " +
                                  (open.empty() ? "no dialog" : open));
        }
        return true;
    }
    if (c == "expect-scene") {
        if (!SceneIs(line.args[0]))
            return Fail(line, "expected the screen " + Quoted(line.args[0]) + ", found " +
                                  (TopScene().empty() ? "none" : Quoted(TopScene())));
        return true;
    }
    if (c == "screenshot") {
        std::string error;
        if (!screenshot)
            return Fail(line, "this run cannot draw pictures");
        if (!screenshot(world, line.args[0], error))
            return Fail(line, "cannot write the picture: " + error);
        return true;
    }
    // Reached only by a command that is in the table but has no branch above.
    return Fail(line, "unknown command");
}

// True while the line still runs.
bool ScriptRunner::Continue(engine::World& world, const Line& line) {
    const std::string& c = line.command;
    // The first call comes one frame after Start, so frame_ is 1 there.
    ++frame_;
    waited_ += engine::Time::unscaledDeltaTime();
    // The small margin absorbs rounding in the sum: ten frames of 0.1 add up to
    // 0.9999999999999999, and `wait 1` would otherwise last one frame more.
    if (c == "wait")
        return waited_ + 1e-9 < limit_;
    if (c == "wait-for" || c == "wait-dialog" || c == "wait-scene") {
        const bool there = c == "wait-for"      ? FindObject(world, line.args[0]) != nullptr
                           : c == "wait-dialog" ? Dialog::CheckDialogShowing(line.args[0])
                                                : SceneIs(line.args[0]);
        // Tested before the limit, so something that appears on the very last frame still counts,
        // and a limit of 0 still gets one look.
        if (there)
            return false;
        if (waited_ >= limit_) {
            // The message gives whole seconds: a limit of 2.5 is reported as 2. False is returned
            // here as on success, and AfterFrame tells the two apart by failed_.
            Fail(line, "waited " + std::to_string(static_cast<int>(limit_)) + " s and " +
                           Quoted(line.args[0]) +
                           (c == "wait-scene" ? " is still not the screen (found " + Quoted(TopScene()) + ")"
                                              : " never appeared"));
            return false;
        }
        return true;
    }
    if (c == "tap") {
        // The release comes one frame after the press. The line then stays for one more frame, so
        // the game can react before the next line starts.
        if (frame_ == 1) {
            ReleaseAt(to_);
            return true;
        }
        return false;
    }
    if (c == "drag") {
        // Frames 1 to 20 move, frame 21 releases and frame 22 ends the line. Going from x 100 to x
        // 300, t is 0.05 on the first frame, giving x 110, and exactly 1 on the twentieth, so the
        // pointer is at the target before the release.
        if (frame_ <= kDragFrames) {
            const float t = static_cast<float>(frame_) / kDragFrames;
            MoveTo(from_ + (to_ - from_) * t);
            return true;
        }
        if (frame_ == kDragFrames + 1) {
            ReleaseAt(to_);
            return true;
        }
        return false;
    }
    // All other commands did their work in Start.
    return false;
}

// Each call either starts a line or continues one, never both, so even an instant command such as
// `key` takes two calls.
bool ScriptRunner::AfterFrame(engine::World& world) {
    if (done_)
        return false;
    if (inLine_) {
        if (Continue(world, lines_[next_]))
            return !failed_;
        inLine_ = false;
        if (failed_)
            return false;
        // Skipped after a failure, so next_ stays on the line that failed.
        ++next_;
        return true;
    }
    // The end is noticed on the call after the last line finishes. An empty script finishes
    // successfully on the first call.
    if (next_ >= lines_.size()) {
        done_ = true;
        return false;
    }
    if (!Start(world, lines_[next_]))
        return false;
    inLine_ = true;
    return true;
}

} // namespace desktop

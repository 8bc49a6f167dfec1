#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace desktop {

// Plays a small line-based script against the running game, one step per frame, through the same input a
// player gives: taps and drags are fed as a finger at the control's place on screen, keys as the keyboard's.
// Lines: `wait S`, `wait-for NAME [S]`, `wait-dialog CLASS [S]`, `wait-scene NAME [S]`, `tap NAME`,
// `drag FROM TO`, `key K`, `type TEXT`, `expect-text NAME TEXT`, `expect-dialog CLASS`, `expect-scene NAME`,
// `screenshot FILE`; `#` starts a comment. docs/scripting.md has the details.
class ScriptRunner {
public:
    struct Line {
        int number = 0;
        std::string command;
        std::vector<std::string> args;
        std::string text; // the line as written
    };

    // Reads the script; false with the reason in error for a file that cannot be read or a line that does
    // not parse (so nothing runs).
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& source, const std::string& name, std::string& error);

    // Draws a frame to a PNG (set by the front end; headless runs draw offscreen).
    std::function<bool(engine::World&, const std::string& file, std::string& error)> screenshot;
    // Presses a key the way the keyboard does ("Escape", "Space", "D").
    std::function<bool(const std::string& key)> pressKey;

    // Runs after every frame: advances the script. False once it has finished or failed.
    bool AfterFrame(engine::World& world);
    bool finished() const { return done_; }
    bool failed() const { return failed_; }
    // "script FILE:LINE: ..." for a failed line.
    const std::string& failure() const { return failure_; }

    // Where a control or scene object is on screen, and whether a tap there reaches it. Exposed for tests.
    static engine::GameObject* FindObject(engine::World& world, const std::string& nameOrPath);
    static std::optional<engine::Vector2> ScreenPointOf(engine::GameObject* object);
    // Empty when a tap at the object's place reaches it; otherwise why not.
    static std::string WhyNotTappable(engine::GameObject* object, engine::Vector2 point);

private:
    bool Fail(const Line& line, const std::string& what);
    bool Start(engine::World& world, const Line& line);
    bool Continue(engine::World& world, const Line& line);

    std::string name_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    bool inLine_ = false;
    bool done_ = false;
    bool failed_ = false;
    std::string failure_;
    // The running line's state.
    double waited_ = 0;
    double limit_ = 0;
    int frame_ = 0;
    engine::Vector2 from_{}, to_{};
};

} // namespace desktop

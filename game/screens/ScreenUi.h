#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class Component;
class Text;
} // namespace engine

// Small steps the hero, talent and gear screens share: showing a group, a price coloured by what the player
// can pay, the camp's analytics line and the tables' "{0}" descriptions.
class ScreenUi {
public:
    // A price the player cannot pay reads red, one they can white.
    static engine::Color PriceColor(int cost);
    static void SetPrice(engine::Text* text, int cost);
    // Shows or hides the object a component sits on; nothing for none.
    static void Show(const engine::Component* part, bool show);
    static void SetText(engine::Text* text, const std::string& value);
    // ("home", "hero", "buy"), as the camp reports it.
    // A unit's portrait: the hero's own, or the picture of a tower or soldier kind.
    static std::string UnitIcon(int unitId);
    static void Report(const std::string& category, const std::string& action, const std::string& label);
    // "{0}" and "{1}" replaced by args[0] and args[1]; a placeholder without an argument stays as written.
    static std::string Fill(const std::string& format, const std::vector<std::string>& args);
};

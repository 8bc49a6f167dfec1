/*
 * Gives the hero, talent and gear screens static helpers that keep no state of their own. The
 * helpers that change a widget do nothing for a null pointer, so a caller can pass an unset
 * template reference straight in. Prices are compared with the coins held at the moment of the
 * call, so a shown price has to be set again after coins change.
 */
#include "game/screens/ScreenUi.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/Reg.h"
#include "game/platform/IPlatformAPI.h"
#include "game/player/CurrencyManager.h"
#include "game/ui/SpriteManager.h"

// Coins equal to the cost are enough: with 100 coins a cost of 100 is white and one of 101 is red.
engine::Color ScreenUi::PriceColor(int cost) {
    return CurrencyManager::Instance().Coins() < cost ? engine::Color::red() : engine::Color::white();
}

void ScreenUi::SetPrice(engine::Text* text, int cost) {
    if (!text)
        return;
    text->SetText(std::to_string(cost));
    text->SetColor(PriceColor(cost));
}

void ScreenUi::Show(const engine::Component* part, bool show) {
    if (part && part->gameObject())
        part->gameObject()->SetActive(show);
}

void ScreenUi::SetText(engine::Text* text, const std::string& value) {
    if (text)
        text->SetText(value);
}

std::string ScreenUi::UnitIcon(int unitId) {
    if (SpriteManager* sprites = SpriteManager::Instance())
        if (auto portrait = sprites->sprites().Find(std::to_string(unitId)))
            return portrait->id();
    return "icons/unit/" + std::to_string(unitId);
}

void ScreenUi::Report(const std::string& category, const std::string& action, const std::string& label) {
    Core::Reg::PlatformAPI().ReportRealTimeEvent(category, action, label);
}

// Works in one pass, so braces inside an argument are not expanded again. A placeholder has one
// digit: "{12}" is copied as it stands.
std::string ScreenUi::Fill(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(format[i + 1] - '0');
            if (index < args.size()) {
                out += args[index];
                // Moves from the opening brace to the closing one; the loop's own step then passes
                // it. "+{0}%" with "5" gives "+5%".
                i += 2;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

/*
 * Passes screen events through Send to the platform's real-time reporting; the helpers fix the
 * category, and ShopBuyCoins also fixes the action and turns its price into the label text.
 */
#include "game/platform/AnalyticsEvents.h"

#include "game/app/Reg.h"
#include "game/util/Utils.h"

void AnalyticsEvents::Send(const std::string& category, const std::string& action, const std::string& label) {
    Core::Reg::PlatformAPI().ReportRealTimeEvent(category, action, label);
}

void AnalyticsEvents::Home(const std::string& action, const std::string& label) {
    Send("home", action, label);
}

void AnalyticsEvents::Battle(const std::string& action, const std::string& label) {
    Send("battle", action, label);
}

void AnalyticsEvents::ShopBuyCoins(float diamondPrice) {
    Send("shop", "buycoins", Utils::FormatGeneral(diamondPrice));
}

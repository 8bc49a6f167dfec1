#pragma once
#include <string>

// The real-time analytics events the screens send, one call per kind of row, so that every screen writes
// the categories, actions and labels alike. Each goes to the host's real-time channel
// (IPlatformAPI::ReportRealTimeEvent); the named level events are FirebaseAnalyticsUtil's.
class AnalyticsEvents {
public:
    // Labels of the camp's dialogs.
    static constexpr const char* Equip = "equip";
    static constexpr const char* Remove = "remove";
    static constexpr const char* Buy = "buy";
    static constexpr const char* Upgrade = "upg";
    static constexpr const char* Click = "clk";

    static void Send(const std::string& category, const std::string& action, const std::string& label = {});

    // ("home", action, label): the camp and its dialogs.
    static void Home(const std::string& action, const std::string& label = {});
    // ("home", "talent", "clk" | "upg").
    static void Talent(const std::string& label) { Home("talent", label); }
    // ("home", "treasure", "" | "equip" | "remove" | "buy").
    static void Treasure(const std::string& label) { Home("treasure", label); }
    // ("home", "hero", "equip" | "remove" | "buy" | "upg").
    static void Hero(const std::string& label) { Home("hero", label); }
    // ("home", "goldmine", "upg").
    static void GoldMineUpgraded() { Home("goldmine", Upgrade); }
    // ("home", "town_build", "equip" | "remove" | "buy").
    static void TownBuild(const std::string& label) { Home("town_build", label); }

    // ("battle", action, label): the battle HUD and the grid.
    static void Battle(const std::string& action, const std::string& label);
    // ("shop", "buycoins", the diamond price): a coin pack bought with diamonds.
    static void ShopBuyCoins(float diamondPrice);
};

#pragma once

// Names of the named analytics events the game sends through the host's ReportEventByFireBase.
struct FireBaseEventName {
    static constexpr const char* LevelStart = "level_start";
    static constexpr const char* LevelFail = "level_fail";
    static constexpr const char* LevelUp = "level_up";
    static constexpr const char* LevelClear = "level_clear";
    static constexpr const char* Shop_Gems_ = "Shop_Gems_";
    static constexpr const char* Shop_Coins_ = "Shop_Coins_";
    static constexpr const char* Purchase_Click = "purchase_click";
    static constexpr const char* Purchase_Ok = "purchase_ok";
    static constexpr const char* Purchase_Cancel = "purchase_cancel";
};

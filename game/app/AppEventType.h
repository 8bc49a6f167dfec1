#pragma once
#include <cstdint>

namespace Core::Events {

// Every event of the app-wide bus. Values are part of the game's contract; append only.
enum class AppEventType : std::int32_t {
    BATTLE_TEAM_UPDATE = 0,
    PAYMENT_SUCCEED = 1, // MultiValue<PayableUnit, std::string>: the product and the store's message
    PAYMENT_FAILED = 2,  // MultiValue<PayableUnit, std::string>
    GAME_SCREEN_LEAVE = 3,
    GAME_SCREEN_BACK = 4,
    HERO_RELEASE_SKILL = 5,
    SOLDIER_DIE = 6, // the dying SoldierBase
    TAB_BUTTON_CLICKED = 7,
    TAB_SELECTION_CHANGED = 8,
    PAGE_INDEX_CHANGED = 9,
    CLICK_HERO = 10,     // no value
    DIAMOND_CHANGE = 11, // no value
    MERGE_CARD_CHANGE = 12,
    HERO_UPGRADE = 13,
    CHANGE_LANGUAGE = 14,
    CHANGE_WIDGET_ORDER = 15,
    EQUIP_GEAR_EQUIP = 16, // MultiValue<GearInfo, int>: the gear and its slot, -1 when taken off
    EQUIP_GEAR_BUY = 17,   // the GearInfo bought
};

} // namespace Core::Events

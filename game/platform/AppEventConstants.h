#pragma once

// Names of the host's social-network app events. EVENT_LTV and EVENT_CLICK_CHEST share one name on
// purpose: the host counts both as the same kind of event.
struct AppEventConstants {
    static constexpr const char* EVENT_LOW_LEVEL_FINISH = "fb_mobile_tutorial_completion";
    static constexpr const char* EVENT_MID_LEVEL_FINISH = "fb_mobile_achievement_unlocked";
    static constexpr const char* EVENT_HIGH_LEVEL_FINISH = "fb_mobile_content_view";
    static constexpr const char* EVENT_LTV = "fb_mobile_add_payment_info";
    static constexpr const char* EVENT_PURCHASE_CLICK = "fb_mobile_initiated_checkout";
    static constexpr const char* EVENT_PURCHASE_SUCCESS = "fb_mobile_purchase";
    static constexpr const char* EVENT_PURCHASE_FAILURE = "fb_mobile_purchase_failed";
    static constexpr const char* EVENT_FREE_COINS_VIDEO = "fb_mobile_spent_credits";
    static constexpr const char* EVENT_CROWN_FINISH = "fb_mobile_add_to_cart";
    static constexpr const char* EVENT_MISSION_FINISH = "fb_mobile_add_to_wishlist";
    static constexpr const char* EVENT_CLICK_CHEST = "fb_mobile_add_payment_info";
    static constexpr const char* EVENT_FB_LOGIN = "fb_mobile_complete_registration";
};

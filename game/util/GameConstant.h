#pragma once

// The game's fixed unlock levels and the double-speed factor.
class GameConstant {
public:
    static constexpr int TOWN_UNLOCK_LEVEL = 10;
    static constexpr int NEW_TOWN_BUILD_UNLOCK = 20;
    static constexpr int GEAR_UNLOCK_LEVEL = 15;
    static constexpr int AUTO_UNLOCK_LEVEL = 25;
    static constexpr int AUTO_SHOW_LEVEL = 20; // the auto-battle button shows before it can be used
    static constexpr int BATTLE_STATE_UNLOCK_LEVEL = 6;
    static constexpr int TALENT_MAX_LEVEL = 20;
    static constexpr float TIME_DOUBLE = 1.7f; // game time scale at double speed
};

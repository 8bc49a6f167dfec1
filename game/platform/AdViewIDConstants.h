#pragma once

// The ad placements, by the view id the host knows them by.
struct AdViewIDConstants {
    static constexpr int Hint = 1;
    static constexpr int WinPage = 2;
    static constexpr int Revive = 3;
};

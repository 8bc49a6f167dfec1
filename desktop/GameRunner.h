#pragma once
#include "desktop/CommandLine.h"

namespace desktop {

// Boots the game (the start scene's objects, then the launcher's start-up order) and runs frames until the
// game quits or the asked game time has passed: headless with fixed 1/60 s steps, or in a window with real
// time.
int RunGame(const Options& options);

struct BattleRunOptions;
// The --level path with --screenshot: plays the battle headless to the --at game time of the battle and
// writes that frame as a PNG.
int RunBattleScreenshot(BattleRunOptions battle, const Options& options);
// Plays the battle in the window at the speed of real time; prints the summary line when it ends.
int RunBattleWindow(BattleRunOptions battle, const Options& options);

} // namespace desktop

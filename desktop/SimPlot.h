#pragma once
#include <string>
#include <vector>

namespace desktop {

struct SimLevelRow;

// The simulator's picture of one run, written as a PNG: on top the difficulty curve (the wall's hit points
// left after each level's last battle as a line, the attempts as bars, boss levels marked), below the coins
// earned and spent per level on a logarithmic scale. docs/simulator.md tells how to read it.
bool DrawSimPlot(const std::vector<SimLevelRow>& rows, const std::string& title, const std::string& path,
                 std::string& error);

} // namespace desktop

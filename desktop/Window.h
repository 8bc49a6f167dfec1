#pragma once
#include "desktop/CommandLine.h"

namespace engine {
class World;
}

namespace desktop {

// Opens the portrait game window and drives the world with real time (clamped per frame) until it is closed.
int RunWindow(engine::World& world, const Options& options);

} // namespace desktop

#pragma once

namespace engine {
class World;
}

namespace Boot {

// Builds the start scene: the behaviours that switch logging off, keep the run-long objects and start the
// game.
void CreateStartScene(engine::World& world);

} // namespace Boot

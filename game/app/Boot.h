#pragma once

namespace engine {
class World;
}

namespace Boot {

// The scene the game starts in: logging off, the run-long objects, then the launcher.
inline constexpr const char* kStartScene = "Scenes/Start";

// Builds the start scene: the behaviours that switch logging off, keep the run-long objects and start the
// game.
void CreateStartScene(engine::World& world);

} // namespace Boot

#pragma once

namespace engine {

class World;

// Makes World::LoadScene("Scenes/Camp") build the scene from the template content/Scenes/Camp.json. A
// missing or malformed scene template loads nothing (the reason is logged).
void InstallTemplateScenes(World& world);

} // namespace engine

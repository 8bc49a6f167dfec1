/*
 * Requests this screen's track by name each time the component is enabled. An empty name, or no
 * AudioController instance, leaves the current music as it is.
 */
#include "game/audio/SceneMusic.h"

#include "engine/template/TypeRegistry.h"
#include "game/audio/AudioController.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<SceneMusic>("SceneMusic"), true);
} // namespace

void SceneMusic::Reflect(engine::TypeBuilder<SceneMusic>& t) {
    (void)kRegistered;
    t.Field("musicName", &SceneMusic::musicName);
}

void SceneMusic::OnEnable() {
    if (musicName.empty())
        return;
    if (AudioController* audio = AudioController::Instance())
        audio->CrossFadeBackgroundMusic(musicName);
}

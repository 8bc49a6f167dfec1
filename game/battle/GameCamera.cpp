#include "game/battle/GameCamera.h"

#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/template/TypeRegistry.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<GameCamera>("GameCamera"), true);

bool StartsWithUiCam(const std::string& name) {
    static const std::string kPrefix = "uicam";
    if (name.size() < kPrefix.size())
        return false;
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i])
            return false;
    return true;
}

} // namespace

engine::Ref<GameCamera> GameCamera::current;
engine::Ref<engine::Camera> GameCamera::mainCam;
engine::Ref<engine::Camera> GameCamera::uiCam;

void GameCamera::Reflect(engine::TypeBuilder<GameCamera>&) {
    (void)kRegistered;
}

void GameCamera::Awake() {
    current = this;
    mainCam = gameObject()->GetComponent<engine::Camera>();
    uiCam = nullptr;
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (StartsWithUiCam(cam->gameObject()->name())) {
            uiCam = cam;
            break;
        }
}

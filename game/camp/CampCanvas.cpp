/*
 * Hands the camp canvas's camera to GameCamera::uiCam once the canvas starts; when the canvas or
 * its camera is missing, uiCam keeps the value it had.
 */
#include "game/camp/CampCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/battle/GameCamera.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<CampCanvas>("CampCanvas"), true);
}

void CampCanvas::Reflect(engine::TypeBuilder<CampCanvas>&) {
    (void)kRegistered;
}

void CampCanvas::Start() {
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>())
        if (engine::Camera* cam = canvas->worldCamera())
            GameCamera::uiCam = cam;
}

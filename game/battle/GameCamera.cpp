/*
 * Fits the world camera to the screen and converts points between screen, canvas and ground. Awake
 * publishes the scene's cameras in static references, which the static helpers read; without a
 * world camera the conversions give zero and the fitting does nothing. Fitting also rewrites the
 * CameraController's depths and start size, so its views agree with the new camera size.
 * CameraShake works on the engine's main camera instead.
 */
#include "game/battle/GameCamera.h"

#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/template/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/battle/CameraController.h"
#include "game/battle/SoldierPosMagr.h"

namespace {

const bool kRegistered = (engine::RegisterComponent<GameCamera>("GameCamera"), true);

// A shake draws its strength from this range when none is given, and its vibrato from 20 to 29.
constexpr float kShakeMin = 0.1f;
constexpr float kShakeMax = 0.15f;
constexpr int kVibratoMin = 20;
constexpr int kVibratoEnd = 30;

bool StartsWithUiCam(const std::string& name) {
    static const std::string kPrefix = "uicam";
    if (name.size() < kPrefix.size())
        return false;
    // The prefix is lower case already, so only the name is folded. The cast matters because
    // tolower is undefined for negative char values.
    for (size_t i = 0; i < kPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kPrefix[i])
            return false;
    return true;
}

float RandomSign() {
    return engine::Random::value() < 0.5f ? -1.0f : 1.0f;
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
    // Cleared first, so a scene without an interface camera does not keep the reference of an
    // earlier one. The first matching camera wins.
    uiCam = nullptr;
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (StartsWithUiCam(cam->gameObject()->name())) {
            uiCam = cam;
            break;
        }
}

void GameCamera::SetMainCamera(engine::Vector2 screen) {
    engine::Camera* cam = mainCam.get();
    if (!cam || screen.x <= 0 || screen.y <= 0)
        return;
    const float old = cam->orthographicSize();
    // Expects the camera at its authored size. From 5, a 1080 x 2400 screen gives 2400 / 1080 *
    // 2.8125 = 6.25, and a 1080 x 1920 one leaves 5.
    const float size = screen.y / screen.x * (old * kAuthoredAspect);
    cam->SetOrthographicSize(size);
    if (!CameraController::hasIns())
        return;
    CameraController* rig = CameraController::Instance();
    // Growing from 5 to 6.25 gives b of about 2.18 and moves the rig back by that; a wider screen
    // makes b negative and moves it forward.
    const float b = (size - old) / kSinTilt;
    engine::Transform* t = rig->transform();
    // Uses the rig's depth before the move below, so b is subtracted once.
    rig->originZ = t->localPosition().z - b;
    rig->townZ = b + rig->bord.x;
    // The castle and town views return to the fitted size, not the authored one.
    rig->originSize = size;
    engine::Vector3 p = t->localPosition();
    p.z -= b;
    t->SetLocalPosition(p);
}

engine::Vector3 GameCamera::UIToHitPlanePos(engine::Vector3 position, bool& isHit) {
    isHit = false;
    engine::Camera* cam = mainCam.get();
    if (!cam)
        return engine::Vector3::zero();
    engine::Camera* ui = uiCam.get();
    // Viewport coordinates run from 0 to 1 for either camera, so a point read through the
    // interface camera can start a ray from the world camera.
    const engine::Vector3 viewport = (ui ? ui : cam)->ScreenToViewportPoint(position);
    engine::RaycastHit hit;
    // The mask limits the ray to the ground's layer, so objects on other layers cannot stop it.
    if (!engine::Physics::Raycast(cam->ViewportPointToRay(viewport), hit, engine::Physics::kInfinity,
                                  1 << SoldierPosMagr::PlaneLayer()))
        return engine::Vector3::zero();
    isHit = true;
    return hit.point;
}

engine::Vector3 GameCamera::WorldToUiVector3(const engine::Transform* transform) {
    engine::Camera* cam = mainCam.get();
    if (!cam || !transform)
        return engine::Vector3::zero();
    const engine::Vector3 v = cam->WorldToViewportPoint(transform->position());
    // The viewport's middle, 0.5, becomes 0, and its right edge, 1, becomes 540.
    return {v.x * kCanvasWidth - kCanvasWidth / 2, v.y * kCanvasHeight - kCanvasHeight / 2, 0};
}

engine::Vector3 GameCamera::WorldToUI(engine::Vector3 position) {
    engine::Camera* cam = mainCam.get();
    if (!cam)
        return engine::Vector3::zero();
    const engine::Vector3 s = cam->WorldToScreenPoint(position);
    return {s.x - static_cast<float>(engine::Screen::width()) / 2,
            s.y - static_cast<float>(engine::Screen::height()) / 2, 0};
}

engine::Vector3 GameCamera::WorldToUI(const engine::Transform* transform) {
    return transform ? WorldToUI(transform->position()) : engine::Vector3::zero();
}

void GameCamera::CameraShake(float duration, float strength, bool /*needVibrate*/) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam)
        return;
    // Finishing an earlier shake first keeps the new one from taking a displaced position as its
    // rest point.
    engine::Tween::KillTweensOf(cam->gameObject(), true);
    const float s = strength > 0 ? strength : engine::Random::Range(kShakeMin, kShakeMax);
    // Both axes get the same strength, but each draws its own direction.
    const float sx = RandomSign();
    const float sy = RandomSign();
    const int vibrato = engine::Random::Range(kVibratoMin, kVibratoEnd);
    engine::Tween::ShakePosition(cam->transform(), duration, {sx * s, sy * s, 0}, vibrato);
}

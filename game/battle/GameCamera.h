#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {
template <typename C> class TypeBuilder;
class Transform;
} // namespace engine

// The battle's and the camp's camera: the world camera the taps and the bars project through, and the camera
// the dialogs and the other screen-space canvases are drawn with. Its helpers turn points between the
// screen, the interface canvas and the ground.
class GameCamera : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<GameCamera>& t);

    // The interface canvas the projections are scaled to.
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;
    // The camera looks 35 degrees down; its sine turns a change of view height into a change of rig depth.
    static constexpr float kSinTilt = 0.5735765f;
    // Width over height of the screen the scenes are authored for (9:16).
    static constexpr float kAuthoredAspect = 0.5625f;

    // The camera of the running scene, its world camera and the interface camera (none until a scene that
    // has them is built).
    static engine::Ref<GameCamera> current;
    static engine::Ref<engine::Camera> mainCam;
    static engine::Ref<engine::Camera> uiCam;

    void Awake() override;

    // Fits the world camera to a screen of another shape: the view keeps its width, so a taller screen sees
    // more of the field, and the rig moves back so the castle stays in place. The rig's castle and town
    // depths and its start size follow. Nothing for a screen without area or without a world camera.
    static void SetMainCamera(engine::Vector2 screenSize);
    // The ground point under a screen point (read through the interface camera when there is one): a ray
    // from the world camera against the layer "Plane". isHit false and the zero vector when nothing is hit.
    static engine::Vector3 UIToHitPlanePos(engine::Vector3 position, bool& isHit);
    // A world object's place on the 1080 x 1920 interface canvas, centred on 0 (z 0).
    static engine::Vector3 WorldToUiVector3(const engine::Transform* transform);
    // A world point's screen point relative to the screen's centre, in pixels (z 0).
    static engine::Vector3 WorldToUI(engine::Vector3 position);
    static engine::Vector3 WorldToUI(const engine::Transform* transform);
    // Shakes the engine's main camera about where it stands for duration seconds, first finishing its
    // running tweens. strength 0 or less draws one between 0.1 and 0.15. needVibrate is accepted for the
    // callers' sake and has no effect.
    static void CameraShake(float duration, float strength = 0, bool needVibrate = false);
};

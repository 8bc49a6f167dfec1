#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {
template <typename C> class TypeBuilder;
}

// The battle's and the camp's camera: the world camera the taps and the bars project through, and the camera
// the dialogs and the other screen-space canvases are drawn with.
class GameCamera : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<GameCamera>& t);

    // The camera of the running scene, its world camera and the interface camera (none until a scene that
    // has them is built).
    static engine::Ref<GameCamera> current;
    static engine::Ref<engine::Camera> mainCam;
    static engine::Ref<engine::Camera> uiCam;

    void Awake() override;
};

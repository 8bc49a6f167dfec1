#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/app/MonoSingleton.h"

namespace engine {
template <typename C> class TypeBuilder;
class Camera;
class Transform;
} // namespace engine

// The camera rig of the camp and the battle: the object the scene's camera hangs under. After the scene's
// updates it turns the player's finger into a pan of the rig (one finger) or a zoom of the camera (two
// fingers), kept inside `bord`; scripted moves glide the rig between the views.
//
// Operation (pan, zoom, swipe) only ever switches on from level 11, so the first levels keep the camera
// where the guides expect it. With moving off, a long vertical swipe asks the camp to switch its view.
class CameraController : public MonoSingleton<CameraController> {
public:
    static void Reflect(engine::TypeBuilder<CameraController>& t);

    // The camera's orthographic size stays within these while pinching.
    static constexpr float kMinOrthoSize = 3.5f;
    static constexpr float kMaxOrthoSize = 16;
    // Operation can be switched on only on levels above this one.
    static constexpr int kOperationMinLevel = 10;
    // Seconds of the view moves.
    static constexpr float kMoveTime = 0.5f;
    // Screen pixels of a drag are turned into world units against this canvas width.
    static constexpr float kReferenceWidth = 1080;

    // Editor curve of the camera's entry into the scene, as (time, value) keys; not consulted.
    std::vector<engine::Vector2> intoSceneCurve;
    // Rig depths of the castle view (where the rig starts) and of the town view.
    float originZ = 0;
    float townZ = 0;
    // The camera's orthographic size at start: what the castle and town views return to.
    float originSize = 0;

private:
    // Authored in the scene as the start state; read and written through the properties below, which keep
    // the level rule and the clearing rule.
    bool _enableOperation = false;
    bool _enableMove = false;

public:
    // Added to the rig's yaw to turn a screen drag into a direction on the ground.
    float dirAngle = 135;
    // Where the rig may be dragged: x over [y, y + height], z between x and x + width (either sign of size).
    engine::Rect bord;
    // The ground the view must stay over while the player pans and zooms: x over [x, x + width], z over
    // [y, y + height]. The rig is shifted (and a zoom out held back) so no corner of the screen shows past
    // it. An empty rectangle (the default) leaves the view alone.
    engine::Rect viewBounds;
    // World units moved per reference width of finger travel.
    float moveSpeed = 30;
    // Screen point of the press (moved to where the drag starts), the pointer now, and the rig at press time.
    engine::Vector3 hit_position;
    engine::Vector3 current_position;
    engine::Vector3 camera_position;
    bool mouseDown = false;
    bool dragging = false;
    // Finger distance of the last pinch frame; 0 when no pinch in this press.
    float lastDIc = 0;
    float scaleSpeed = 3;

    // The camp's view switch: raised on release of a vertical swipe longer than a tenth of the screen height
    // while moving is off, with true for an upward swipe (towards the town). The camp screen subscribes;
    // with no subscriber nothing is raised.
    engine::Event<bool> EvtSwitchView;

    bool EnableOperation() const { return _enableOperation; }
    // Switching on is refused (stays off) on levels 1 to 10. Switching off ends any press, drag or pinch.
    void SetEnableOperation(bool enable);
    bool EnableMove() const { return _enableMove; }
    // Switching off ends any press, drag or pinch.
    void SetEnableMove(bool enable);
    static bool OperationAllowed();

    // Glides the rig to (x, 0, z), then calls onComplete.
    void SetCameraPos(float x, float z, std::function<void()> onComplete = nullptr);
    // Back to the start size, the rig to (0, 0, townZ) or (0, 0, originZ) locally.
    void MoveToView_Town();
    void MoveToView_Castle();
    // Zooms in on a gold mine tile: half the start size, the rig 4 units in front of the tile.
    void MoveToView_GoldMine(engine::Vector3 tilePosition);
    void MoveToView_GoldMine(const engine::Transform* tile);
    // Stops the rig and camera moves started here.
    void EndMove();
    // The rig to the target's position and the camera to the position and rotation of the target's first
    // child, in time seconds. A breakable move stops as soon as the player drags.
    void TransTo(const engine::Transform* target, float time, bool canBreak);
    // Ends the player's drag (and the rest of that press), for drags of units that take the finger over.
    void StopDragging();

    // The camera under the rig, else the battle camera.
    engine::Camera* RigCamera() const;
    // Whether a move started here is still running.
    bool IsMoving() const;

    void Awake() override;
    void LateUpdate() override;

private:
    struct PointerFrame;
    void Press(const PointerFrame& p);
    void Hold(const PointerFrame& p);
    void Release(const PointerFrame& p);
    void ClearPress();
    engine::Vector3 ClampToBord(engine::Vector3 p) const;
    // Keeps the camera's view over viewBounds: a zoom that would show more than the bounds is held back,
    // then the rig is moved just enough to bring the view inside.
    void KeepViewOnGround();
    void StartMove(std::vector<engine::Tween> tweens, bool breakable);

    std::vector<engine::Tween> moves_;
    bool breakableMove_ = false;
    // A scripted move ran during the drag: the drag goes on from where the rig is when it ends.
    bool reanchor_ = false;
};

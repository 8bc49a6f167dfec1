#include "game/battle/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "game/battle/GameCamera.h"
#include "game/player/LevelManager.h"

// A rectangle in a template: {"x", "y", "width", "height"}, absent members 0. The rig's bounds are the
// only rectangle the scenes author so far.
template <> struct engine::FieldCodec<engine::Rect> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        if (!v.IsObject())
            cx.Fail("expected a rectangle {\"x\", \"y\", \"width\", \"height\"}, got " + v.Describe());
        detail::CheckKeys(v, cx, {"x", "y", "width", "height"});
        auto read = [&](std::string_view key) {
            auto member = v.Find(key);
            if (!member)
                return 0.0f;
            CompileContext::Scope scope(cx, key);
            return detail::ReadFloat(*member, cx);
        };
        const Rect r{read("x"), read("y"), read("width"), read("height")};
        return detail::Assign(r);
    }
};

namespace {

const bool kRegistered = (engine::RegisterComponent<CameraController>("CameraController"), true);

// A pinch changes the size by scaleSpeed x this per pixel of finger distance (apart = smaller = closer).
constexpr float kPinchFactor = -0.01f;
// A drag starts once the finger has moved this share of the squared screen diagonal.
constexpr float kDragStartShare = 0.0003f;
// A swipe switches the camp's view when it is longer than this share of the screen height.
constexpr float kSwipeShare = 0.1f;
// The gold mine view: this much closer and this far in front of the tile.
constexpr float kGoldMineZoom = 0.5f;
constexpr float kGoldMineFront = 4;

} // namespace

// This frame's pointer: the first finger (with the second for a pinch), else the left mouse button.
struct CameraController::PointerFrame {
    int fingers = 0;
    engine::Vector2 position;
    engine::Vector2 second;
    bool began = false;
    bool held = false;
    bool ended = false;
    // The system took the finger away (focus lost): no swipe is read from it.
    bool canceled = false;
    // The event system's id of this pointer, for the over-interface test.
    int pointerId = -1;

    bool Read() {
        if (engine::Input::touchCount() > 0) {
            const engine::Touch first = engine::Input::GetTouch(0);
            fingers = engine::Input::touchCount();
            position = first.position;
            if (fingers >= 2)
                second = engine::Input::GetTouch(1).position;
            began = first.phase == engine::TouchPhase::Began;
            canceled = first.phase == engine::TouchPhase::Canceled;
            ended = first.phase == engine::TouchPhase::Ended || canceled;
            held = !ended;
            pointerId = first.fingerId;
            return true;
        }
        fingers = 1;
        const engine::Vector3 mouse = engine::Input::mousePosition();
        position = {mouse.x, mouse.y};
        began = engine::Input::GetMouseButtonDown(0);
        ended = engine::Input::GetMouseButtonUp(0);
        held = engine::Input::GetMouseButton(0);
        pointerId = -1;
        return began || held || ended;
    }

    bool OverInterface() const {
        engine::EventSystem* events = engine::EventSystem::current();
        return events && events->IsPointerOverGameObject(pointerId);
    }
};

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
    (void)kRegistered;
    t.Field("intoSceneCurve", &CameraController::intoSceneCurve)
        .Field("originZ", &CameraController::originZ)
        .Field("townZ", &CameraController::townZ)
        .Field("_enableOperation", &CameraController::_enableOperation)
        .Field("_enableMove", &CameraController::_enableMove)
        .Field("dirAngle", &CameraController::dirAngle)
        .Field("bord", &CameraController::bord)
        .Field("viewBounds", &CameraController::viewBounds)
        .Field("moveSpeed", &CameraController::moveSpeed)
        .Field("scaleSpeed", &CameraController::scaleSpeed);
}

bool CameraController::OperationAllowed() {
    return LevelManager::currentSelectLevel > kOperationMinLevel;
}

void CameraController::SetEnableOperation(bool enable) {
    _enableOperation = enable && OperationAllowed();
    if (!_enableOperation)
        ClearPress();
}

void CameraController::SetEnableMove(bool enable) {
    _enableMove = enable;
    if (!_enableMove)
        ClearPress();
}

void CameraController::ClearPress() {
    mouseDown = false;
    dragging = false;
    lastDIc = 0;
}

void CameraController::StopDragging() {
    ClearPress();
}

engine::Camera* CameraController::RigCamera() const {
    if (engine::Camera* own = gameObject()->GetComponentInChildren<engine::Camera>(true))
        return own;
    return GameCamera::mainCam.get();
}

void CameraController::Awake() {
    // The castle view is where the scene puts the rig; the level rule holds for the authored start state.
    originZ = transform()->localPosition().z;
    if (engine::Camera* cam = RigCamera())
        originSize = cam->orthographicSize();
    if (!OperationAllowed())
        _enableOperation = false;
}

void CameraController::LateUpdate() {
    PointerFrame p;
    if (!p.Read())
        return;
    if (!dragging && p.OverInterface())
        return;
    if (!_enableOperation)
        return;
    if (p.began)
        Press(p);
    if (p.held && mouseDown && _enableMove)
        Hold(p);
    if (p.ended)
        Release(p);
}

void CameraController::Press(const PointerFrame& p) {
    hit_position = {p.position.x, p.position.y, 0};
    camera_position = transform()->position();
    current_position = engine::Vector3::zero();
    lastDIc = 0;
    dragging = false;
    reanchor_ = false;
    mouseDown = true;
}

void CameraController::Hold(const PointerFrame& p) {
    if (p.fingers >= 2) {
        const float d = engine::Vector2::Distance(p.position, p.second);
        if (lastDIc > 0)
            if (engine::Camera* cam = RigCamera())
                cam->SetOrthographicSize(
                    std::clamp(cam->orthographicSize() + scaleSpeed * (d - lastDIc) * kPinchFactor,
                               kMinOrthoSize, kMaxOrthoSize));
        lastDIc = d;
        KeepViewOnGround();
        return;
    }
    current_position = {p.position.x, p.position.y, 0};
    // The finger left after a pinch does not pan.
    if (lastDIc > 0)
        return;
    if (!dragging) {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        if ((current_position - hit_position).sqrMagnitude() < (w * w + h * h) * kDragStartShare)
            return;
        dragging = true;
        hit_position = current_position;
        // Where the rig stands now: the press-time position unless a scripted move carried it since.
        camera_position = transform()->position();
    }
    if (IsMoving()) {
        // A breakable move gives way to the drag; any other keeps the rig until it ends.
        if (!breakableMove_) {
            reanchor_ = true;
            return;
        }
        EndMove();
        reanchor_ = true;
    }
    if (reanchor_) {
        // The move carried the rig away from where the drag found it: drag on from here.
        reanchor_ = false;
        camera_position = transform()->position();
        hit_position = current_position;
    }
    const engine::Vector3 offset = current_position - hit_position;
    const float yaw = transform()->eulerAngles().y + dirAngle;
    const engine::Vector3 ground = engine::Quaternion::Euler(0, yaw, 0) *
                                   engine::Vector3(offset.x, 0, offset.y) / kReferenceWidth * moveSpeed;
    transform()->SetPosition(ClampToBord(camera_position + ground));
    KeepViewOnGround();
}

namespace {
// Where the camera's view meets the ground plane (y = 0): the smallest x/z box holding its four corners.
// False when a corner's ray never reaches the ground.
bool ViewOnGround(const engine::Camera& cam, float& x0, float& x1, float& z0, float& z1) {
    x0 = z0 = std::numeric_limits<float>::max();
    x1 = z1 = std::numeric_limits<float>::lowest();
    for (const engine::Vector3 corner : {engine::Vector3{0, 0, 0}, engine::Vector3{1, 0, 0},
                                         engine::Vector3{0, 1, 0}, engine::Vector3{1, 1, 0}}) {
        const engine::Ray ray = cam.ViewportPointToRay(corner);
        if (std::fabs(ray.direction.y) < 1e-5f)
            return false;
        const float t = -ray.origin.y / ray.direction.y;
        if (t < 0)
            return false;
        const engine::Vector3 p = ray.GetPoint(t);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    return true;
}
} // namespace

void CameraController::KeepViewOnGround() {
    const float bx0 = std::min(viewBounds.x, viewBounds.x + viewBounds.width);
    const float bx1 = std::max(viewBounds.x, viewBounds.x + viewBounds.width);
    const float bz0 = std::min(viewBounds.y, viewBounds.y + viewBounds.height);
    const float bz1 = std::max(viewBounds.y, viewBounds.y + viewBounds.height);
    engine::Camera* cam = RigCamera();
    if (!cam || bx1 - bx0 <= 0 || bz1 - bz0 <= 0)
        return;
    float x0, x1, z0, z1;
    if (!ViewOnGround(*cam, x0, x1, z0, z1))
        return;
    // The view's footprint grows with the size: a view wider or deeper than the ground is held to it.
    const float fit = std::min((bx1 - bx0) / (x1 - x0), (bz1 - bz0) / (z1 - z0));
    if (fit < 1 && cam->orthographic()) {
        cam->SetOrthographicSize(std::max(kMinOrthoSize, cam->orthographicSize() * fit * 0.999f));
        if (!ViewOnGround(*cam, x0, x1, z0, z1))
            return;
    }
    auto shift = [](float lo, float hi, float min, float max) {
        if (hi - lo > max - min)
            return (min + max) / 2 - (lo + hi) / 2;
        return lo < min ? min - lo : hi > max ? max - hi : 0.0f;
    };
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x + shift(x0, x1, bx0, bx1), p.y, p.z + shift(z0, z1, bz0, bz1)});
}

void CameraController::Release(const PointerFrame& p) {
    if (mouseDown && !p.canceled && !_enableMove && !EvtSwitchView.Empty()) {
        const float dy = p.position.y - hit_position.y;
        if (std::fabs(dy) > static_cast<float>(engine::Screen::height()) * kSwipeShare)
            EvtSwitchView(dy > 0);
    }
    ClearPress();
}

engine::Vector3 CameraController::ClampToBord(engine::Vector3 p) const {
    // Either sign of width and height: clamp between the smaller and the larger edge.
    const float x0 = bord.y, x1 = bord.y + bord.height;
    const float z0 = bord.x, z1 = bord.x + bord.width;
    return {std::clamp(p.x, std::min(x0, x1), std::max(x0, x1)), 0,
            std::clamp(p.z, std::min(z0, z1), std::max(z0, z1))};
}

bool CameraController::IsMoving() const {
    return std::any_of(moves_.begin(), moves_.end(), [](const engine::Tween& t) { return t.IsPlaying(); });
}

void CameraController::StartMove(std::vector<engine::Tween> tweens, bool breakable) {
    EndMove();
    moves_ = std::move(tweens);
    breakableMove_ = breakable;
}

void CameraController::EndMove() {
    for (const engine::Tween& t : moves_)
        t.Kill();
    moves_.clear();
    breakableMove_ = false;
}

void CameraController::SetCameraPos(float x, float z, std::function<void()> onComplete) {
    engine::Tween move = engine::Tween::Move(transform(), {x, 0, z}, kMoveTime);
    if (onComplete)
        move.OnComplete(std::move(onComplete));
    StartMove({move}, false);
}

namespace {
engine::Tween SizeTween(engine::Camera* cam, float end) {
    return engine::Tween::To([cam] { return cam->orthographicSize(); },
                             [cam](float s) { cam->SetOrthographicSize(s); }, end,
                             CameraController::kMoveTime, cam);
}
} // namespace

void CameraController::MoveToView_Town() {
    std::vector<engine::Tween> tweens{engine::Tween::LocalMove(transform(), {0, 0, townZ}, kMoveTime)};
    if (engine::Camera* cam = RigCamera())
        tweens.push_back(SizeTween(cam, originSize));
    StartMove(std::move(tweens), false);
}

void CameraController::MoveToView_Castle() {
    std::vector<engine::Tween> tweens{engine::Tween::LocalMove(transform(), {0, 0, originZ}, kMoveTime)};
    if (engine::Camera* cam = RigCamera())
        tweens.push_back(SizeTween(cam, originSize));
    StartMove(std::move(tweens), false);
}

void CameraController::MoveToView_GoldMine(engine::Vector3 tilePosition) {
    std::vector<engine::Tween> tweens{
        engine::Tween::Move(transform(), {tilePosition.x, 0, tilePosition.z - kGoldMineFront}, kMoveTime)};
    if (engine::Camera* cam = RigCamera())
        tweens.push_back(SizeTween(cam, originSize * kGoldMineZoom));
    StartMove(std::move(tweens), false);
}

void CameraController::MoveToView_GoldMine(const engine::Transform* tile) {
    if (tile)
        MoveToView_GoldMine(tile->position());
}

void CameraController::TransTo(const engine::Transform* target, float time, bool canBreak) {
    if (!target)
        return;
    std::vector<engine::Tween> tweens{engine::Tween::Move(transform(), target->position(), time)};
    engine::Camera* cam = RigCamera();
    if (cam && target->childCount() > 0) {
        const engine::Transform* view = target->GetChild(0);
        tweens.push_back(engine::Tween::Move(cam->transform(), view->position(), time));
        tweens.push_back(engine::Tween::Rotate(cam->transform(), view->eulerAngles(), time));
    }
    StartMove(std::move(tweens), canBreak);
}

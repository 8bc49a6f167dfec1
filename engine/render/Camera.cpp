#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Enabled cameras of every world, in enabling order.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

// Counts changes of the enabled list.
uint64_t g_enabledEpoch = 1;

// The last answer of Camera::main. The enabled list holds only cameras that are switched on in an active
// object (they join it on enable and leave it on disable), so the answer stands while the list, every tag
// and the current world are as they were and the camera is not being destroyed.
struct MainCache {
    World* world = nullptr;
    uint64_t enabledEpoch = 0, tagEpoch = 0;
    Ref<Camera> camera;
};
MainCache g_main;

constexpr float kDeg2Rad = 3.14159265358979f / 180.0f;
} // namespace

void Camera::OnEnable() {
    Enabled().emplace_back(this);
    ++g_enabledEpoch;
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<Camera>& r) { return !r || r.get() == this; }),
        list.end());
    ++g_enabledEpoch;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::Current();
    for (const auto& r : Enabled())
        if (Camera* c = r.get(); c && c->gameObject()->world() == w && c->isActiveAndEnabled())
            out.push_back(c);
    return out;
}

Camera* Camera::main() {
    // Made once: every health bar asks for the main camera every frame.
    static const std::string mainTag = kMainCameraTag;
    World* w = World::Current();
    if (g_main.world == w && g_main.enabledEpoch == g_enabledEpoch &&
        g_main.tagEpoch == GameObject::tagEpoch()) {
        Camera* c = g_main.camera.get();
        if (!g_main.camera.id().valid())
            return nullptr; // there was none
        if (c && !c->gameObject()->IsDestroying())
            return c;
    }
    Camera* found = nullptr;
    for (const auto& r : Enabled())
        if (Camera* c = r.get(); c && c->gameObject()->world() == w && c->isActiveAndEnabled() &&
                                 !c->gameObject()->IsDestroying() && c->CompareTag(mainTag)) {
            found = c;
            break;
        }
    g_main = MainCache{w, g_enabledEpoch, GameObject::tagEpoch(), Ref<Camera>(found)};
    return found;
}

Rect Camera::pixelRect() const {
    // The rect is clipped to the screen, as drawing is.
    float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
    float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspectOverride_ > 0)
        return aspectOverride_;
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Camera space looks down -z, so the forward axis is flipped.
    Matrix4x4 view = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
    return Matrix4x4::Scale({1, 1, -1}) * view;
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic_)
        return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_,
                                orthographicSize_, nearClipPlane_, farClipPlane_);
    return Matrix4x4::Perspective(fieldOfView_, a, nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(cam, 1.0f);
    float w = clip.w != 0 ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -cam.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    float halfH = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * kDeg2Rad) * v.z;
    float halfW = halfH * aspect();
    Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane_});
    if (orthographic_)
        return Ray(onNear, transform()->forward());
    // Through the point at distance 1, so a zero near plane still gives a direction.
    return Ray(onNear, ViewportToWorldPoint({v.x, v.y, 1.0f}) - transform()->position());
}

} // namespace engine

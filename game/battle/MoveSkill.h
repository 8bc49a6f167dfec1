#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
template <typename C> class TypeBuilder;
}
class MoveSkillCancel;

// The point chooser of the skills cast at a spot: a screen overlay that pauses the battle, lets the player
// drag a circle marker over the ground inside the skill area and casts where the finger is lifted. Lifting
// the finger over the cancel area closes it without a cast, so a cancelled choice costs nothing.
//
// One per battle scene, authored active: it hides itself at its first start and shows between Show and
// its close. The pointer is read through the engine's input, as every tap is.
class MoveSkill : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    // Radius of the circle marker: the reach of the area skills.
    static constexpr float MARKER_RADIUS = 3;

    // Resource path of the circle marker's template.
    std::string rangeDrawerPrefab = "Prefabs/UI/SkillRange";
    engine::Ref<MoveSkillCancel> moveSkillCancel;
    // Called with the chosen point.
    std::function<void(engine::Vector3)> moveEndAction;
    float minX = -2;
    float maxX = 2;
    float minZ = -35;
    float maxZ = -12;
    float startZ = -20;
    float initPosY = 0.1f;
    engine::Ref<engine::GameObject> rangeDrawer;
    engine::Vector3 moveSkillPos{};
    bool isTouchDown = false;
    bool isCancel = false;
    // The last pointer position met the ground.
    bool isTouchPlane = false;
    // The time scale the battle had when the chooser opened.
    float timeScale = 1;

    // The chooser of the running battle scene, or none.
    static MoveSkill* Current();

    // Opens the chooser: the marker at the start point, the battle paused. Asked again while open, the new
    // callback replaces the old one (whose cast is then never made) and the saved speed is kept.
    void Show(std::function<void(engine::Vector3)> moveEndAction);
    bool IsShowing() const { return showing_; }
    // The back action while choosing: closes the chooser without a cast, the speed restored. False when
    // it was not open.
    bool Cancel();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Where a screen point meets the ground through the battle camera; false when there is no camera or
    // the ray misses the ground.
    static bool ScreenToGround(engine::Vector2 screen, engine::Vector3& hit);
    // A ground point clamped to the skill area, at the marker's height.
    engine::Vector3 ClampToArea(engine::Vector3 p) const;

    static void Reflect(engine::TypeBuilder<MoveSkill>& t);

private:
    void EnsureMarker();
    void OnCancel(bool cancel);
    void Close();
    void PlaceMarker(engine::Vector3 p);
    static bool PointerHeld();
    static engine::Vector2 PointerPosition();

    bool showing_ = false;
};

#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/player/HeroData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class BoxCollider;
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine
class StateResRef;

// A world-space slot that holds a unit model and its record: the player presses a placed unit, drags it over
// another slot and lets go, and the two slots exchange what they hold. Subclasses supply the record and store
// it. The engine has no press callbacks on colliders, so the slots route the pointer among themselves once a
// frame (the first slot updated in a frame casts the ray for all of them).
class AbsPlaceholder : public MonoForDebug {
public:
    static void Reflect(engine::TypeBuilder<AbsPlaceholder>& t);

    // The squared ground distance a press must move before it becomes a drag.
    static constexpr float kDragThresholdSqr = 0.1f;
    // The shared swap marker's template and where it sits above the dragged unit.
    static constexpr const char* kSwapIcoPath = "Prefabs/SwapIco";
    // Markers made for slots whose template does not set them.
    static constexpr const char* kMarkerPath = "Prefabs/PlaceholderMarker";

    // The slot whose unit is being dragged, and the one under the finger meanwhile.
    static inline engine::Ref<AbsPlaceholder> movingPlaceholder;
    static inline engine::Ref<AbsPlaceholder> goToPlaceholder;
    // The shared swap marker, made on first use.
    static engine::Transform* SwapIco();

    // Carries the unit model; moves during a drag and changes hands on a swap.
    engine::Ref<engine::Transform> heroContainer;
    // The highlighted and normal ground markers.
    engine::Ref<engine::SpriteRenderer> chooseBgImg;
    engine::Ref<engine::SpriteRenderer> unChooseBgImg;
    engine::Ref<StateResRef> resRef;
    int pos = -1;
    engine::Ref<engine::BoxCollider> collider;
    bool isTouchDown = false;
    engine::Vector3 touchDownPos{};
    engine::Ref<engine::GameObject> moveGObj;
    engine::Vector3 dragOffset{};
    bool canDrag = true;

    virtual const std::optional<HeroData>& Data() const = 0;
    virtual void SetData(const std::optional<HeroData>& data) = 0;
    // Rebuilds the slot's unit from its record.
    virtual void ResetContent() = 0;
    // The subclass stores the record that a swap brought in.
    virtual void UpdateData(engine::Transform* newHeroContainer, const std::optional<HeroData>& data) = 0;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void Display(bool show);
    void SetChooseHero(bool isChoose);
    virtual bool IsEmpty() const { return !Data().has_value(); }
    // Where the pointer's ray meets the horizontal plane at the slot's height.
    virtual bool GetPoint(engine::Vector3& point) const;
    virtual void StartDrag();
    virtual void StartBattle();
    virtual void OnMouseUpHandle();
    virtual bool CanSwap(const AbsPlaceholder* toPlaceholder) const;
    virtual void DestroyMovingObj();
    void UpdateHeroInfo(engine::Transform* newHeroContainer, const std::optional<HeroData>& data);
    // Finds (or makes) the container and the state references, as the editor's reset does.
    void Reset();

    // The pointer's press, hover and release as they reach one slot.
    void OnMouseDown();
    void OnMouseEnter();
    void OnMouseExit();
    void OnMouseUp();

    // Forgets the drag in progress and the marker (a new scene, a test).
    static void ResetShared();

protected:
    void BindPlaceholder();

private:
    engine::Routine PressRoutine();
    static void RoutePointer(int layerMask);
    static AbsPlaceholder* UnderPointer(int layerMask);

    bool placeholderBound_ = false;
    static inline engine::Ref<engine::Transform> swapIco_;
    static inline engine::Ref<AbsPlaceholder> pressed_;
    static inline engine::Ref<AbsPlaceholder> hovered_;
    static inline uint64_t routedFrame_ = UINT64_MAX;
};

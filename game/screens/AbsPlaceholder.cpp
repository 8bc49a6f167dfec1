/*
 * Lets the player drag a unit from one ground slot to another and exchanges the contents of the
 * two. Once a frame one slot's Update finds the slot under the pointer and sends out press,
 * release and hover calls. A press arms its slot at the end of the frame, and that slot's Update
 * then turns enough movement into a drag and moves the container. Hovering records the target, and
 * the release on the slot of origin does the swap and saves. The slots share the drag state
 * through static references, so one drag runs at a time.
 */
#include "game/screens/AbsPlaceholder.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/template/Instantiate.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Input.h"
#include "game/battle/CameraController.h"
#include "game/battle/GameCamera.h"
#include "game/battle/GameInOut.h"
#include "game/data/StateResRef.h"
#include "game/player/PlayerDataManager.h"
#include "game/screens/DuriduriDragGuideDialog.h"
#include "game/ui/Dialog.h"
#include "game/util/Utils.h"

namespace {
constexpr float kSwapIcoHeight = 3;

engine::Camera* PointerCamera() {
    if (engine::Camera* cam = GameCamera::mainCam.get())
        return cam;
    return engine::Camera::main();
}

// Where the finger (or else the mouse) is now.
engine::Vector3 PointerScreen() {
    if (engine::Input::touchCount() > 0) {
        // The first touch alone leads the drag; further fingers are ignored.
        const engine::Touch t = engine::Input::GetTouch(0);
        return {t.position.x, t.position.y, 0};
    }
    return engine::Input::mousePosition();
}

bool AnyTouchDown() {
    return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
}
} // namespace

// The collider and resRef are not template fields: BindPlaceholder and Reset look them up instead.
void AbsPlaceholder::Reflect(engine::TypeBuilder<AbsPlaceholder>& t) {
    t.Field("heroContainer", &AbsPlaceholder::heroContainer)
        .Field("chooseBgImg", &AbsPlaceholder::chooseBgImg)
        .Field("unChooseBgImg", &AbsPlaceholder::unChooseBgImg)
        .Field("pos", &AbsPlaceholder::pos)
        .Field("canDrag", &AbsPlaceholder::canDrag);
}

engine::Transform* AbsPlaceholder::SwapIco() {
    if (engine::Transform* ico = swapIco_.get())
        return ico;
    // Made at the top of the current scene, so it goes with the scene; a new scene makes a new one.
    engine::GameObject* made = engine::Instantiate(std::string(kSwapIcoPath));
    if (!made)
        return nullptr;
    // Hidden until OnMouseEnter finds a slot that the dragged unit can be exchanged with.
    made->SetActive(false);
    swapIco_ = made->transform();
    return made->transform();
}

void AbsPlaceholder::ResetShared() {
    movingPlaceholder.Reset();
    goToPlaceholder.Reset();
    pressed_.Reset();
    hovered_.Reset();
    swapIco_.Reset();
    // No real frame count reaches this value, so the next Update routes the pointer at once.
    routedFrame_ = UINT64_MAX;
}

// Does its work once; the flag turns later calls into no-ops. The final Display(false) has to
// follow the marker creation, so that new markers start hidden as well.
void AbsPlaceholder::BindPlaceholder() {
    if (placeholderBound_)
        return;
    placeholderBound_ = true;
    if (!collider)
        collider = GetComponent<engine::BoxCollider>();
    Reset();
    // Slots authored without markers get the shared pair, so every slot reads the same on the ground.
    if (!chooseBgImg && !unChooseBgImg)
        if (engine::GameObject* marker = engine::Instantiate(std::string(kMarkerPath), transform(), false)) {
            if (engine::Transform* on = marker->transform()->Find("ChooseBg"))
                chooseBgImg = on->GetComponent<engine::SpriteRenderer>();
            if (engine::Transform* off = marker->transform()->Find("UnChooseBg"))
                unChooseBgImg = off->GetComponent<engine::SpriteRenderer>();
        }
    Display(false);
}

// Keeps a container that is already set, else takes the child of that name, else makes an empty
// one. StartDrag and the swap rely on even an empty slot having a container to hand over.
void AbsPlaceholder::Reset() {
    if (!heroContainer) {
        if (engine::Transform* t = transform()->Find("heroContainer"))
            heroContainer = t;
        else {
            engine::GameObject* made = gameObject()->world()->CreateGameObject("heroContainer");
            made->transform()->SetParent(transform(), false);
            heroContainer = made->transform();
        }
    }
    if (!resRef)
        resRef = GetComponentInParent<StateResRef>();
}

void AbsPlaceholder::Awake() {
    BindPlaceholder();
}

// Takes the slot out of play: without its collider the ray cannot find it, and canDrag blocks its
// handlers. Nothing in this class turns either back on, so whoever enables the slot again must do
// so.
void AbsPlaceholder::OnDisable() {
    if (engine::BoxCollider* c = collider.get())
        c->SetEnabled(false);
    canDrag = false;
    Display(false);
}

// Switches the normal marker and hides the highlight in either case. SetChooseHero differs: it
// leaves one of the two visible, so SetChooseHero(false) does not hide the markers.
void AbsPlaceholder::Display(bool show) {
    if (engine::SpriteRenderer* on = chooseBgImg.get())
        on->gameObject()->SetActive(false);
    if (engine::SpriteRenderer* off = unChooseBgImg.get())
        off->gameObject()->SetActive(show);
}

void AbsPlaceholder::SetChooseHero(bool isChoose) {
    if (engine::SpriteRenderer* on = chooseBgImg.get())
        on->gameObject()->SetActive(isChoose);
    if (engine::SpriteRenderer* off = unChooseBgImg.get())
        off->gameObject()->SetActive(!isChoose);
}

bool AbsPlaceholder::GetPoint(engine::Vector3& point) const {
    engine::Camera* camera = PointerCamera();
    if (!camera)
        return false;
    try {
        // The plane lies at the height of the slot, not of the container, so the point stays on
        // the same level while the unit moves.
        return Utils::GetPoint(*camera, PointerScreen(), transform()->position().y, point);
    } catch (const std::invalid_argument&) {
        return false; // a camera looking along the ground meets no point
    }
}

void AbsPlaceholder::StartDrag() {
    // With moveGObj already set the container and marker are left as they are; the shared
    // references below are still renewed.
    if (!moveGObj && heroContainer) {
        moveGObj = heroContainer->gameObject();
        if (engine::Transform* ico = SwapIco()) {
            // The marker hangs on the container, so it follows the unit through the drag without
            // being moved itself.
            ico->SetParent(heroContainer.get(), false);
            ico->SetLocalRotation(engine::Quaternion::identity());
            ico->SetLocalPosition(engine::Vector3(0, kSwapIcoHeight, 0));
            ico->gameObject()->SetActive(false);
        }
        SetChooseHero(true);
    }
    if (CameraController::hasIns())
        CameraController::Instance()->StopDragging();
    movingPlaceholder = this;
    goToPlaceholder.Reset();
}

// Ends dragging for this slot, yet its Update still routes the pointer for the others.
void AbsPlaceholder::StartBattle() {
    Display(false);
    canDrag = false;
}

void AbsPlaceholder::OnMouseUpHandle() {
    SetChooseHero(false);
}

bool AbsPlaceholder::CanSwap(const AbsPlaceholder* /*toPlaceholder*/) const {
    return true;
}

// Destroys nothing: the container returns to the centre of its slot and the reference to it is
// dropped. Clearing isTouchDown stops Update from moving it again.
void AbsPlaceholder::DestroyMovingObj() {
    isTouchDown = false;
    if (engine::GameObject* moving = moveGObj.get()) {
        moving->transform()->SetLocalPosition(engine::Vector3::zero());
        moveGObj.Reset();
    }
}

// Takes over a container and its record. The container is placed at the slot's centre, whatever
// its position during the drag; a null one leaves the present container in place. The record is
// set before UpdateData, so the subclass finds it already there when it stores the change.
void AbsPlaceholder::UpdateHeroInfo(engine::Transform* newHeroContainer,
                                    const std::optional<HeroData>& data) {
    if (newHeroContainer) {
        newHeroContainer->SetParent(transform(), false);
        newHeroContainer->SetLocalPosition(engine::Vector3::zero());
        heroContainer = newHeroContainer;
    }
    SetData(data);
    UpdateData(newHeroContainer, data);
}

// Arms the slot for a drag. If another dialog is up, the slot is empty or the ray meets no ground,
// isTouchDown stays unset and Update starts nothing.
engine::Routine AbsPlaceholder::PressRoutine() {
    co_await engine::WaitForEndOfFrame{};
    // A press on a slot answers the drag guide: the player did what it asked.
    if (Dialog* guide = Dialog::GetShowingDialog("DuriduriDragGuideDialog"))
        guide->Close();
    if (Dialog::HasDialogShowing() || IsEmpty())
        co_return;
    engine::Vector3 point;
    if (!GetPoint(point))
        co_return;
    touchDownPos = point;
    isTouchDown = true;
    // Remembers where the unit was gripped, so it does not jump to the finger. With the container
    // at x 2.0 and the press at x 1.8 the offset is 0.2; a finger at x 5.0 then puts the container
    // at 5.2.
    if (heroContainer)
        dragOffset = heroContainer->position() - point;
}

void AbsPlaceholder::OnMouseDown() {
    if (!AnyTouchDown() || GameInOut::ClickHasUI() || !canDrag)
        return;
    StartCoroutine(PressRoutine());
}

void AbsPlaceholder::OnMouseEnter() {
    if (!canDrag || Dialog::HasDialogShowing())
        return;
    AbsPlaceholder* moving = movingPlaceholder.get();
    // Without a drag under way, passing over a slot changes nothing.
    if (!moving || moving->IsEmpty())
        return;
    goToPlaceholder = this;
    SetChooseHero(true);
    // The marker means an exchange, so it stays hidden over an empty slot and over the origin.
    // CanSwap is asked of the entered slot here but of the origin in OnMouseUp; an override must
    // answer alike both ways for marker and result to agree.
    if (engine::Transform* ico = SwapIco())
        ico->gameObject()->SetActive(moving != this && !IsEmpty() && CanSwap(moving));
}

void AbsPlaceholder::OnMouseExit() {
    if (!canDrag)
        return;
    goToPlaceholder.Reset();
    // The slot left behind loses its highlight (the slot being dragged from keeps it while it moves).
    if (movingPlaceholder.get() != this)
        SetChooseHero(false);
    if (engine::Transform* ico = SwapIco())
        ico->gameObject()->SetActive(false);
}

void AbsPlaceholder::OnMouseUp() {
    if (!canDrag)
        return;
    // These steps also run after a plain tap, which leaves movingPlaceholder unset and so ends
    // below without a swap.
    OnMouseUpHandle();
    DestroyMovingObj();
    if (engine::Transform* ico = SwapIco())
        ico->gameObject()->SetActive(false);
    if (Dialog::HasDialogShowing() || !movingPlaceholder)
        return;
    if (AbsPlaceholder* target = goToPlaceholder.get(); target && target != this) {
        if (CanSwap(target)) {
            target->SetChooseHero(false);
            engine::Transform* mine = heroContainer.get();
            engine::Transform* theirs = target->heroContainer.get();
            // Copies, not references: UpdateHeroInfo on the target overwrites its record before
            // this slot has received it. An empty target gives an empty record, so moving a unit
            // to a free slot is the same exchange.
            const std::optional<HeroData> myData = Data();
            const std::optional<HeroData> theirData = target->Data();
            target->UpdateHeroInfo(mine, myData);
            UpdateHeroInfo(theirs, theirData);
            // Saved once, after both slots have taken their new records, so no half-finished swap
            // is written.
            PlayerDataManager::Instance().SavePlayerData();
            ResetContent();
        }
        target->SetChooseHero(false);
        goToPlaceholder.Reset();
    }
    movingPlaceholder.Reset();
}

AbsPlaceholder* AbsPlaceholder::UnderPointer(int layerMask) {
    engine::Camera* camera = PointerCamera();
    if (!camera)
        return nullptr;
    engine::RaycastHit hit{};
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(PointerScreen()), hit, engine::Physics::kInfinity,
                                  layerMask) ||
        !hit.collider)
        return nullptr;
    return hit.collider->GetComponent<AbsPlaceholder>();
}

void AbsPlaceholder::RoutePointer(int layerMask) {
    engine::Vector3 screen;
    bool began = false, held = false, ended = false;
    GameInOut::PointerThisFrame(screen, began, held, ended);
    AbsPlaceholder* under = (began || held || ended) ? UnderPointer(layerMask) : nullptr;
    if (began) {
        // A press beside the slots stores null, so its release reaches no slot.
        pressed_ = under;
        if (under)
            under->OnMouseDown();
    }
    // The release reaches the slot where the press began while the finger is still over its target.
    if (ended) {
        if (AbsPlaceholder* origin = pressed_.get())
            origin->OnMouseUp();
        pressed_.Reset();
    }
    // Hover only counts while a finger is down: a phone has no pointer in between.
    AbsPlaceholder* hovering = held && !ended ? under : nullptr;
    // Runs after the release on purpose: OnMouseExit clears goToPlaceholder, which OnMouseUp needs
    // to find the target. Exit also comes before enter, or leaving the old slot would erase the
    // new target.
    if (hovering != hovered_.get()) {
        if (AbsPlaceholder* left = hovered_.get())
            left->OnMouseExit();
        hovered_ = hovering;
        if (hovering)
            hovering->OnMouseEnter();
    }
}

void AbsPlaceholder::Update() {
    const uint64_t frame = engine::Time::frameCount();
    // The first slot to get here routes for the whole frame, using its own layer as the mask;
    // slots that are to be found must share that layer.
    if (routedFrame_ != frame) {
        routedFrame_ = frame;
        RoutePointer(1 << gameObject()->layer());
    }
    if (!isTouchDown || !canDrag)
        return;
    engine::Vector3 point;
    if (!GetPoint(point))
        return;
    // The limit is a squared distance, so a drag starts beyond about 0.316 units: 0.3 gives 0.09
    // and waits, 0.32 gives 0.1024 and starts. Once moveGObj is set, going back near the start
    // does not end the drag.
    if (!moveGObj && (point - touchDownPos).sqrMagnitude() > kDragThresholdSqr)
        StartDrag();
    if (engine::GameObject* moving = moveGObj.get())
        moving->transform()->SetPosition(point + dragOffset);
}

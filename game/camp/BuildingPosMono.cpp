/*
 * Looks after one building position: what stands on it, whether it is locked and what a tap does.
 * Whichever of Init and Awake runs first finds the child objects, and Init then sets the lock and
 * the collider. CreateSelfBuilding compares the wanted tile with the one held and asks
 * BuildingCtrl for a new one when they differ. Once StartBattle has run, taps are ignored.
 */
#include "game/camp/BuildingPosMono.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "engine/template/TypeRegistry.h"
#include "game/camp/BuildingCtrl.h"
#include "game/camp/TileBase.h"
#include "game/screens/TipsDialog.h"
#include "game/screens/TownSelectDialog.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BuildingPosMono>("BuildingPosMono"), true);
// A tile stands half a unit behind the position's centre, so its marker stays visible in front of it.
constexpr float kTileBack = 0.5f;
} // namespace

void BuildingPosMono::Reflect(engine::TypeBuilder<BuildingPosMono>& t) {
    (void)kRegistered;
    t.Field("pos", &BuildingPosMono::pos)
        .Field("lockText", &BuildingPosMono::lockText)
        .Field("buildPoint", &BuildingPosMono::buildPoint);
}

// Parts are found by their place: child 0 is the marker and child 1 the lock, so their order in
// the template matters. A missing child leaves its reference empty, and later steps skip it.
void BuildingPosMono::Bind() {
    bound_ = true;
    collider = GetComponent<engine::BoxCollider>();
    if (transform()->childCount() > 0)
        display = transform()->GetChild(0);
    if (transform()->childCount() > 1)
        lockSprite = transform()->GetChild(1);
}

void BuildingPosMono::Awake() {
    if (!bound_)
        Bind();
}

bool BuildingPosMono::Clickable() const {
    engine::BoxCollider* c = collider.get();
    return c && c->enabled();
}

void BuildingPosMono::Init(bool enable, bool enemySide, bool andLock, std::optional<std::string> des) {
    if (!bound_)
        Bind();
    enemy = enemySide;
    // Must be set before EnableClick, which writes it on the sign.
    lockDes = des.value_or("");
    isLock = andLock && !enable;
    EnableClick(enable, andLock);
}

// Enabled shows the marker; disabled with andLock shows the lock and its text; disabled without it
// hides both. The collider stays on for a locked position, so that a tap can still explain the
// lock.
void BuildingPosMono::EnableClick(bool enable, bool andLock) {
    if (engine::BoxCollider* c = collider.get())
        c->SetEnabled(enable || andLock);
    if (engine::Transform* d = display.get())
        d->gameObject()->SetActive(enable);
    const bool locked = andLock && !enable;
    if (engine::Transform* l = lockSprite.get())
        l->gameObject()->SetActive(locked);
    if (engine::TextMesh* text = lockText.get()) {
        // The text's parent is switched, so the panel around it goes away with it.
        if (engine::Transform* panel = text->transform()->parent())
            panel->gameObject()->SetActive(locked);
        if (locked)
            text->SetText(lockDes);
    }
}

void BuildingPosMono::Click3D() {
    if (enemy || startBattle)
        return;
    if (isLock) {
        TipsDialog::ShowDialog(lockDes, true, false);
        return;
    }
    // Type 0 tells the dialog that nothing is built here.
    const int type = data ? static_cast<int>(data->buildingType) : 0;
    TownSelectDialog::ShowDialog(pos, type);
}

void BuildingPosMono::CreateSelfBuilding(const std::optional<TileData>& next) {
    if (data) {
        // Type and level decide alone: going from level 2 to 3 rebuilds the tile, while a change
        // in another field keeps the standing one.
        if (next && next->buildingType == data->buildingType && next->lv == data->lv) {
            data = next; // the same tile stays; the record's entry may have moved on in other fields
            return;
        }
        if (TileBase* standing = tile.get())
            engine::Destroy(standing->gameObject());
        data.reset();
        tile.Reset();
        if (engine::GameObject* plot = buildPoint.get())
            plot->SetActive(true);
        // An empty record ends here, with the old tile gone and the build plot showing again.
        if (!next)
            return;
    }
    if (!next)
        return;
    data = next;
    BuildingCtrl* ctrl = BuildingCtrl::Instance();
    TileBase* created = ctrl ? ctrl->CreateTile(*next, enemy) : nullptr;
    tile = created;
    if (engine::GameObject* plot = buildPoint.get())
        plot->SetActive(false);
    if (created) {
        engine::Transform* t = created->transform();
        // CreateTile leaves the tile at local zero, so it ends up at z = 0 + 0.5.
        t->SetLocalPosition(t->localPosition() + engine::Vector3(0, 0, kTileBack));
    }
}

void BuildingPosMono::StartBattle() {
    // Click3D checks this flag, so taps stop having an effect although the collider is left as it
    // was.
    startBattle = true;
    if (engine::Transform* d = display.get())
        d->gameObject()->SetActive(false);
    if (TileBase* t = tile.get())
        t->StartBattle();
}

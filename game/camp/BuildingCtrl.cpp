/*
 * Runs the town map: it indexes the building positions by key, passes taps to the object that was
 * hit and makes tiles from templates. Awake sets up input and the index, then Start has the
 * subclass fill the map through InitMap. A later change goes through RefreshPos, which gives the
 * player's record to the position, and that calls back into CreateTile. When a battle begins, the
 * same index is walked to stop taps and to gather the tiles' bonuses.
 */
#include "game/camp/BuildingCtrl.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "game/app/Reg.h"
#include "game/camp/BuildingPosMono.h"
#include "game/camp/TileBase.h"
#include "game/data/EnumNames.h"
#include "game/player/PlayerDataManager.h"

void BuildingCtrl::Reflect(engine::TypeBuilder<BuildingCtrl>& t) {
    t.Field("pointsParent", &BuildingCtrl::pointsParent).Field("mapObjLayer", &BuildingCtrl::mapObjLayer);
}

// The slot is taken here as well as in Awake, so a controller that has not woken yet can already
// be found.
BuildingCtrl::BuildingCtrl() {
    m_ins = id();
}

BuildingCtrl::~BuildingCtrl() {
    // Another controller may have taken the slot since, and its id must not be wiped.
    if (m_ins == id())
        m_ins = {};
}

BuildingCtrl* BuildingCtrl::Instance() {
    // The slot holds an id instead of a pointer, so it is resolved afresh on each call; an object
    // already being destroyed counts as none.
    auto* live = dynamic_cast<BuildingCtrl*>(engine::Object::Resolve(m_ins));
    if (!live || !live->gameObject() || live->gameObject()->IsDestroying())
        return nullptr;
    return live;
}

int BuildingCtrl::MapObjLayer() {
    if (engine::LayerMask::LayerToName(kMapObjLayer).empty())
        engine::LayerMask::SetLayerName(kMapObjLayer, "MapObj");
    return kMapObjLayer;
}

void BuildingCtrl::Awake() {
    m_ins = id();
    MapObjLayer();
    _inOut = std::make_unique<GameInOut>(mapObjLayer);
    InitPoints();
}

void BuildingCtrl::Start() {
    InitMap();
    Core::Reg::PlatformAPI().HidePlatformSplash();
}

void BuildingCtrl::OnDestroy() {
    if (m_ins == id())
        m_ins = {};
}

void BuildingCtrl::InitPoints() {
    if (points)
        return;
    // Made before the parent is checked, so a missing parent leaves an empty map, not a null one.
    // When two children share a key, the later child takes the entry.
    points = std::make_unique<std::map<int, engine::Ref<BuildingPosMono>>>();
    engine::Transform* parent = pointsParent.get();
    if (!parent)
        return;
    for (engine::Transform* child : parent->children())
        if (auto* mono = child->gameObject()->GetComponent<BuildingPosMono>())
            (*points)[mono->pos] = engine::Ref<BuildingPosMono>(mono);
}

void BuildingCtrl::Update() {
    GameInOut* io = _inOut.get();
    if (!io)
        return;
    const GameInOut::ETouchType touch = io->Click();
    if (touch == GameInOut::ETouchType::None)
        return;
    engine::Collider* hit = io->HitObj().collider;
    if (!hit || !hit->gameObject())
        return;
    // A short tap and a long press look for different handlers; an object without the matching one
    // ignores the touch.
    if (touch == GameInOut::ETouchType::Click) {
        if (auto* click = hit->gameObject()->GetComponent<GameInOut::IClick>())
            click->Click3D();
    } else if (auto* longClick = hit->gameObject()->GetComponent<GameInOut::ILongClick>()) {
        longClick->LongClick3D();
    }
}

BuildingPosMono* BuildingCtrl::GetPoint(int pos) const {
    if (!points)
        return nullptr;
    auto it = points->find(pos);
    return it == points->end() ? nullptr : it->second.get();
}

TileBase* BuildingCtrl::CreateTile(const TileData& tileData, bool isEnemy) {
    const std::string name(CsvHandle::EnumName(tileData.buildingType));
    BuildingPosMono* point = GetPoint(tileData.pos);
    engine::Transform* parent = point ? point->transform() : transform();
    // A missing level falls back to the nearest lower one; level 0 only stands for itself.
    engine::GameObject* made = nullptr;
    // Level 3 tries Lv3, Lv2 and Lv1, then stops at 0. Level 0 gets in through the second
    // condition, tries Lv0 once and stops at -1.
    for (int lv = tileData.lv; lv >= 1 || lv == tileData.lv; --lv) {
        const std::string path = "Prefabs/Tile/" + name + "/Lv" + std::to_string(lv);
        if (auto original = engine::Template::Load(path)) {
            made = original->Instantiate(parent);
            break;
        }
    }
    if (!made)
        return nullptr;
    auto* tile = made->GetComponent<TileBase>();
    if (!tile) {
        engine::Destroy(made);
        return nullptr;
    }
    tile->Init(tileData, isEnemy, false);
    // Zeroed after Init, so the tile begins at its parent's centre whatever Init did; the position
    // then shifts it from there.
    made->transform()->SetLocalPosition(engine::Vector3::zero());
    made->SetName(name);
    return tile;
}

void BuildingCtrl::RefreshPos(int pos) {
    BuildingPosMono* point = GetPoint(pos);
    if (!point)
        return;
    // Copied out of the record, so the position has its own data; an empty value tells it to clear
    // what stands there.
    std::optional<TileData> data;
    if (TileData* held = PlayerDataManager::Instance().GetBuildingDataByPos(pos))
        data = *held;
    point->CreateSelfBuilding(data);
}

void BuildingCtrl::RefreshBuildPoints() {
    InitPoints();
}

std::vector<TileBase*> BuildingCtrl::GetAllBuildingBases() const {
    std::vector<TileBase*> tiles;
    if (!points)
        return tiles;
    for (const auto& [pos, ref] : *points)
        if (BuildingPosMono* point = ref.get())
            if (TileBase* tile = point->tile.get())
                tiles.push_back(tile);
    return tiles;
}

void BuildingCtrl::StartBattle() {
    if (!points)
        return;
    // Walks a copy, so a position or tile that changes the map during its call cannot upset the
    // loop.
    const auto snapshot = *points;
    for (const auto& [pos, ref] : snapshot)
        if (BuildingPosMono* point = ref.get())
            point->StartBattle();
}

TownAttribute BuildingCtrl::HandAttributeOnBattle() {
    TownAttribute att;
    // Each tile receives the total so far and returns the new one, so the bonuses build up in key
    // order; a town without tiles gives the default values.
    for (TileBase* tile : GetAllBuildingBases())
        att = tile->CalAttribute(att);
    return att;
}

#pragma once
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/battle/GameInOut.h"
#include "game/player/TileData.h"
#include "game/ui/MonoForDebug.h"

namespace engine {
template <typename C> class TypeBuilder;
class BoxCollider;
class GameObject;
class TextMesh;
} // namespace engine
class TileBase;

// One place of the town a building can stand on. Keys above 100 are build points that open with the wall's
// level: open, a tap lists the buildings for it; locked, a tap says which castle level opens it; other
// positions (the gold mine's 0) are inert and only carry their building.
class BuildingPosMono : public MonoForDebug, public GameInOut::IClick {
public:
    static void Reflect(engine::TypeBuilder<BuildingPosMono>& t);

    // The position's key (editor).
    int pos = 0;
    // First child: the marker shown while the position is open.
    engine::Ref<engine::Transform> display;
    // Second child: the lock marker.
    engine::Ref<engine::Transform> lockSprite;
    // The lock description, on a panel that is its parent (editor).
    engine::Ref<engine::TextMesh> lockText;
    // Own collider, enabled while the position can be tapped.
    engine::Ref<engine::BoxCollider> collider;
    // The empty-plot marker, shown while no tile stands here (editor).
    engine::Ref<engine::GameObject> buildPoint;
    engine::Ref<TileBase> tile;
    std::optional<TileData> data;
    bool startBattle = false;
    bool enemy = false;
    bool isLock = false;
    std::string lockDes;

    void Awake() override;
    void Init(bool enable, bool enemy, bool andLock, std::optional<std::string> lockDes);
    void EnableClick(bool enable, bool andLock);
    void Click3D() override;
    // Shows data's building here (nothing new when the same kind at the same level already stands here);
    // none clears the position.
    void CreateSelfBuilding(const std::optional<TileData>& data);
    void StartBattle();

    // Whether taps reach this position.
    bool Clickable() const;

private:
    void Bind();
    bool bound_ = false;
};

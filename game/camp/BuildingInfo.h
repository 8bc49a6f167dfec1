#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename C> class TypeBuilder;
class SpriteRenderer;
class TextMesh;
} // namespace engine

// The sign on a building's template: its icon, what it does and the level the player has of that kind of
// building. It fills itself when the tile appears; the gold mine fills it again after an upgrade.
class BuildingInfo : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<BuildingInfo>& t);

    // Set in the template: the BuildingType value the sign tells of.
    int buildingType = 0;
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::TextMesh> desc;
    engine::Ref<engine::TextMesh> levelText;
    // Set in the template: the description is broken into lines of at most this many characters at word
    // boundaries, so neighbouring signs do not run into each other (0 keeps it on one line).
    int descLineLength = 0;

    void Start() override;
    void SetInfo();
    void ChangeType(int type) { buildingType = type; }

    // text broken at spaces into lines of at most `length` characters (a longer word keeps its own line).
    static std::string Wrap(const std::string& text, int length);
};

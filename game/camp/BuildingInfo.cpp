/*
 * Fills a building's sign from three sources keyed by buildingType: the sprite manager for the
 * icon, the unit table for the description and the player's data for the level. Start fills it
 * once, and SetInfo can be called again after a change. A part whose component is not set is
 * skipped while the others are still filled.
 */
#include "game/camp/BuildingInfo.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/template/TypeRegistry.h"
#include "game/data/SoldierModel.h"
#include "game/data/Table.h"
#include "game/player/PlayerDataManager.h"
#include "game/ui/SpriteManager.h"

namespace {
const bool kRegistered = (engine::RegisterComponent<BuildingInfo>("BuildingInfo"), true);
} // namespace

void BuildingInfo::Reflect(engine::TypeBuilder<BuildingInfo>& t) {
    (void)kRegistered;
    t.Field("buildingType", &BuildingInfo::buildingType)
        .Field("icon", &BuildingInfo::icon)
        .Field("desc", &BuildingInfo::desc)
        .Field("levelText", &BuildingInfo::levelText)
        .Field("descLineLength", &BuildingInfo::descLineLength);
}

// Fills each line with as many words as fit. With length 10, "deals fire damage" gives "deals
// fire" (5 + 1 + 4 = 10), then "damage" on the next line. Runs of spaces shrink to one.
std::string BuildingInfo::Wrap(const std::string& text, int length) {
    if (length <= 0)
        return text;
    std::string out;
    size_t lineStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(i, end - i);
        // Reached when nothing but trailing spaces was left.
        if (word.empty())
            break;
        // Counted from the last break added here; zero means the line is empty, so the word goes
        // in without a space, however long it is.
        const size_t lineLength = out.size() - lineStart;
        if (lineLength > 0 && lineLength + 1 + word.size() > static_cast<size_t>(length)) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLength > 0) {
            out += ' ';
        }
        out += word;
        i = end;
    }
    return out;
}

void BuildingInfo::Start() {
    SetInfo();
}

void BuildingInfo::SetInfo() {
    // Buildings have their own icons; the hero portraits hold none for them (a lookup there would show the
    // first hero's face on the sign).
    if (engine::SpriteRenderer* image = icon.get())
        if (SpriteManager* sprites = SpriteManager::Instance())
            if (auto sprite = sprites->GetBuildingIconById(buildingType))
                image->SetSprite(sprite->id());
    if (engine::TextMesh* text = desc.get()) {
        auto units = Tessel::Table::Table<SoldierModel>::Ins();
        auto model = units ? units->GetModel(buildingType) : nullptr;
        // A type the table does not hold clears the text.
        text->SetText(Wrap(model ? model->des : "", descLineLength));
    }
    if (engine::TextMesh* text = levelText.get())
        text->SetText("Lv." + std::to_string(PlayerDataManager::Instance().GetBuildingLevel(buildingType)));
}

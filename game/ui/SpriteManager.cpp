/*
 * Answers icon requests by id from lookup maps that Init builds out of the sprite lists. Until
 * Init has run the maps are empty and every lookup here gives null. An id is matched as decimal
 * text, so 7 finds the sprite named "7". Heroes and buildings fall back to the first entry, the
 * other kinds to the entry named "1".
 */
#include "game/ui/SpriteManager.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"

namespace {
std::string Lower(std::string s) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7f may be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

void SpriteManager::SpriteMap::Set(const std::string& name, SpritePtr sprite) {
    std::string key = Lower(name);
    // Tested before the assignment below, which creates the key; the other way round no name would
    // ever reach order_.
    if (!bySprite_.count(key))
        order_.push_back(key);
    bySprite_[key] = std::move(sprite);
}

SpriteManager::SpritePtr SpriteManager::SpriteMap::Find(const std::string& name) const {
    auto it = bySprite_.find(Lower(name));
    return it == bySprite_.end() ? nullptr : it->second;
}

void SpriteManager::Init() {
    auto fill = [](SpriteMap& map, const SpritePairs& pairs) {
        // Starts from an empty map, so running Init again drops names that have left the list.
        map = SpriteMap();
        for (const auto& p : pairs)
            map.Set(p.spriteName, p.sprite);
    };
    fill(sprites_, headPairs);
    fill(buildingSprites_, buildingPairs);
    fill(talentSprites_, talentIconsPairs);
    fill(skillIconSprites_, skillIconPairs);
    fill(coinIconSprites_, coinIconPairs);
    fill(gemIconSprites_, gemIconPairs);
}

SpriteManager::SpritePtr SpriteManager::GetHeroIconById(int id) const {
    if (auto s = sprites_.Find(std::to_string(id)))
        return s;
    return sprites_.First();
}

SpriteManager::SpritePtr SpriteManager::GetBuildingIconById(int id) const {
    if (auto s = buildingSprites_.Find(std::to_string(id)))
        return s;
    return buildingSprites_.First();
}

SpriteManager::SpritePtr SpriteManager::OrNamedOne(const SpriteMap& map, int id, const char* what) {
    if (auto s = map.Find(std::to_string(id)))
        return s;
    // An entry that holds a null sprite counts as missing, here and in the lookup above.
    if (auto s = map.Find("1"))
        return s;
    // A missing picture must not take the screen down: the caller shows no icon.
    engine::Log::Error(std::string("SpriteManager: no ") + what + " icon named \"" + std::to_string(id) +
                       "\" and none named \"1\"");
    return nullptr;
}

SpriteManager::SpritePtr SpriteManager::GetTalentIcon(int id) const {
    return OrNamedOne(talentSprites_, id, "talent");
}
SpriteManager::SpritePtr SpriteManager::GetSkillIcon(int skillId) const {
    return OrNamedOne(skillIconSprites_, skillId, "skill");
}
SpriteManager::SpritePtr SpriteManager::GetCoinIcon(int coinCount) const {
    return OrNamedOne(coinIconSprites_, coinCount, "coin pack");
}
SpriteManager::SpritePtr SpriteManager::GetGemIcon(int gemCount) const {
    return OrNamedOne(gemIconSprites_, gemCount, "gem pack");
}

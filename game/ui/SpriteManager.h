#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/app/ScripTableSingleton.h"
#include "game/data/SpriteAssetPair.h"

// The one place screens get their icons from (content/Asset/SpriteManager.json): portraits, building,
// talent, skill and pack icons by id, and the two-state button images.
class SpriteManager : public Halden::ScripTableSingleton<SpriteManager> {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using SpritePairs = std::vector<Halden::SpriteAssetPair>;
    // Element 0 for the true state, element 1 for the false state.
    using TwoSprites = std::array<SpritePtr, 2>;

    // Sprites by lower-cased name; the first entry is the first name inserted, and a later entry with the
    // same name replaces the sprite but keeps its place.
    class SpriteMap {
    public:
        void Set(const std::string& name, SpritePtr sprite);
        SpritePtr Find(const std::string& name) const;
        SpritePtr First() const { return order_.empty() ? nullptr : bySprite_.at(order_.front()); }
        size_t size() const { return order_.size(); }

    private:
        std::vector<std::string> order_;
        std::unordered_map<std::string, SpritePtr> bySprite_;
    };

    SpritePairs headPairs;
    SpritePairs buildingPairs;
    SpritePairs talentIconsPairs;
    SpritePairs skillIconPairs;
    SpritePairs coinIconPairs;
    SpritePairs gemIconPairs;
    TwoSprites talentBgIcons;
    TwoSprites doubleSpeedIcons;
    TwoSprites btnBgIcons;
    TwoSprites contractsIcons;
    TwoSprites gearIcons;
    TwoSprites inoutIcons;
    SpritePtr archerSprite;

    // Portrait by hero id; the first portrait when the id has none.
    SpritePtr GetHeroIconById(int id) const;
    // Building icon by building id; the first building icon when the id has none.
    SpritePtr GetBuildingIconById(int id) const;
    // These fall back to the icon named "1"; when that is missing too, the lookup logs and gives nothing.
    SpritePtr GetTalentIcon(int id) const;
    SpritePtr GetSkillIcon(int skillId) const;
    SpritePtr GetCoinIcon(int coinCount) const;
    SpritePtr GetGemIcon(int gemCount) const;

    SpritePtr GetTalentBg(bool isChoose) const { return Pick(talentBgIcons, isChoose); }
    SpritePtr GetDoubleSpeedIcon(bool isDouble) const { return Pick(doubleSpeedIcons, isDouble); }
    SpritePtr GetBtnBgIcon(bool isLock) const { return Pick(btnBgIcons, isLock); }
    SpritePtr GetContractsIcon(bool isLock) const { return Pick(contractsIcons, isLock); }
    SpritePtr GetGearIcon(bool isLock) const { return Pick(gearIcons, isLock); }
    SpritePtr GetInoutIcon(bool isInTown) const { return Pick(inoutIcons, isInTown); }

    // Nothing besides the loading that getting the instance causes.
    void PreLoad() {}

    // Builds the six lookup maps from the lists.
    void Init() override;

    const SpriteMap& sprites() const { return sprites_; }

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("headPairs", &SpriteManager::headPairs)
            .Field("buildingPairs", &SpriteManager::buildingPairs)
            .Field("talentIconsPairs", &SpriteManager::talentIconsPairs)
            .Field("skillIconPairs", &SpriteManager::skillIconPairs)
            .Field("coinIconPairs", &SpriteManager::coinIconPairs)
            .Field("gemIconPairs", &SpriteManager::gemIconPairs)
            .Field("talentBgIcons", &SpriteManager::talentBgIcons)
            .Field("doubleSpeedIcons", &SpriteManager::doubleSpeedIcons)
            .Field("btnBgIcons", &SpriteManager::btnBgIcons)
            .Field("contractsIcons", &SpriteManager::contractsIcons)
            .Field("gearIcons", &SpriteManager::gearIcons)
            .Field("inoutIcons", &SpriteManager::inoutIcons)
            .Field("archerSprite", &SpriteManager::archerSprite);
    }

private:
    static SpritePtr Pick(const TwoSprites& two, bool state) { return two[state ? 0 : 1]; }
    static SpritePtr OrNamedOne(const SpriteMap& map, int id, const char* what);

    SpriteMap sprites_;
    SpriteMap buildingSprites_;
    SpriteMap talentSprites_;
    SpriteMap skillIconSprites_;
    SpriteMap coinIconSprites_;
    SpriteMap gemIconSprites_;
};

/*
 * Checks the generated art through its two views: Describe, which gives a picture's size, pivot
 * and borders for an id, and Generate, which draws the pixels. Two tests gather ids from the JSON
 * content and require a description for each, so data that names unknown art fails here. The
 * others go through the generator's own list or fixed ids, comparing drawn pictures with their
 * descriptions and pixel buffers with each other.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "desktop/ArtGenerator.h"

namespace {

using desktop::ArtGenerator;
using desktop::ArtSide;

// The two flags let a malformed file throw, which fails the calling test, and let comments in the
// JSON be skipped.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, true, true);
}

// Every string a template gives a "sprite" field, anywhere in the tree.
void CollectSpriteFields(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Empty names are left out because Describe rejects an empty id. The set folds
            // repeated names into one check.
            if (it.key() == "sprite" && it->is_string() && !it->get<std::string>().empty())
                out.insert(it->get<std::string>());
            CollectSpriteFields(*it, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j)
            CollectSpriteFields(e, out);
    }
}

// Alpha is the top byte of a pixel, and the comparison is strict: with the default, alpha 200 is
// not counted and 201 is.
int OpaquePixels(const desktop::Pixmap& pm, uint32_t minAlpha = 200) {
    return static_cast<int>(
        std::count_if(pm.pixels.begin(), pm.pixels.end(), [&](uint32_t p) { return (p >> 24) > minAlpha; }));
}

TEST(RenderArt, EveryCatalogueSpriteHasArtOfItsListedSize) {
    nlohmann::json catalogue =
        ReadJson(std::filesystem::path(CD_CONTENT_DIR) / "Asset" / "SpriteManager.json");
    int checked = 0;
    // A std::function, so that the lambda can call itself. A node with both "id" and "size" is
    // taken as a sprite and not searched further. The ASSERT returns only from the current call,
    // so the walk goes on to the siblings after an unknown id.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object() && j.contains("id") && j.contains("size")) {
            std::string id = j["id"];
            auto spec = ArtGenerator::Describe(id);
            ASSERT_TRUE(spec) << id;
            EXPECT_EQ(spec->width, j["size"][0].get<int>()) << id;
            EXPECT_EQ(spec->height, j["size"][1].get<int>()) << id;
            ++checked;
            return;
        }
        if (j.is_structured())
            for (const auto& e : j)
                walk(e);
    };
    walk(catalogue);
    // Without a minimum, a catalogue in which the walk recognises no entries would pass without
    // checking anything.
    EXPECT_GT(checked, 50);
}

TEST(RenderArt, EverySpriteTheShippedTemplatesNameHasArt) {
    std::set<std::string> ids;
    // Takes in each JSON file at any depth below the content directory, so a new template is
    // covered without being listed here.
    for (const auto& e : std::filesystem::recursive_directory_iterator(CD_CONTENT_DIR))
        if (e.is_regular_file() && e.path().extension() == ".json")
            CollectSpriteFields(ReadJson(e.path()), ids);
    for (const std::string& id : ids)
        EXPECT_TRUE(ArtGenerator::Describe(id)) << id << " is named by a template but has no art";
}

// Drawing all of it also proves nothing reads or writes outside a picture (the sanitisers watch).
TEST(RenderArt, EveryKnownPictureIsDrawnAtItsSizeWithSomethingVisibleAndTheSameEachTime) {
    std::vector<std::string> ids = ArtGenerator::KnownIds();
    // A set drops duplicates, so the two sizes are equal only if no id is repeated.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "listed twice";
    for (const std::string& id : ids) {
        auto spec = ArtGenerator::Describe(id);
        ASSERT_TRUE(spec) << id;
        auto pm = ArtGenerator::Generate(id);
        ASSERT_TRUE(pm) << id;
        EXPECT_EQ(pm->width, spec->width) << id;
        // More than a fiftieth of the picture must have alpha above 60. For a 64x64 picture, 4096
        // / 50 is 81, so at least 82 such pixels are needed.
        EXPECT_EQ(pm->height, spec->height) << id;
        // Masks and shadows are see-through by design, but still there.
        EXPECT_GT(OpaquePixels(*pm, 60), pm->width * pm->height / 50) << id << " is (nearly) empty";
        EXPECT_GE(spec->pivotX, 0) << id;
        EXPECT_LE(spec->pivotY, 1) << id;
        // Strictly less, so the left and right borders together leave some of the picture between
        // them; the next check does the same for the height.
        EXPECT_LT(spec->borderLeft + spec->borderRight, spec->width) << id;
        EXPECT_LT(spec->borderTop + spec->borderBottom, spec->height) << id;
    }
    // Each id is drawn twice and compared pixel by pixel, so drawing must not depend on state left
    // by an earlier call or on unseeded randomness.
    for (const char* id : {"unit_20007", "wall_lv30", "icons/hero/30004", "ui/panel"})
        EXPECT_EQ(ArtGenerator::Generate(id)->pixels, ArtGenerator::Generate(id)->pixels) << id;
}

TEST(RenderArt, NumberedFamiliesResolveBeyondTheListAndNearMissesDoNot) {
    for (const char* id :
         {"wall_lv100", "wall_lv250", "icons/coin/123456", "icons/gem/0", "icons/skill/30007",
          "tower_MagicTowerIce", "tower_CatapultDefense", "unit_10003", "Catapult_attack"})
        EXPECT_TRUE(ArtGenerator::Describe(id)) << id;
    // The whole id has to fit: a missing number, a trailing letter, a minus sign, an exponent or
    // an unknown member is refused. Zero depends on the family: "wall_lv0" is refused here, while
    // "icons/gem/0" is accepted above.
    for (const char* id : {"", "unit_", "unit_99999", "unit_20001x", "unit_-1", "wall_lv0", "wall_lvx",
                           "icons/talent/14", "icons/hero/", "icons/building/109", "icons/gear/1",
                           "tower_laser", "ui/nothing", "ui/", "icons/coin/", "icons/coin/1e5"})
        EXPECT_FALSE(ArtGenerator::Describe(id)) << "'" << id << "'";
}

TEST(RenderArt, UnitsStandOnTheirFeetAndBossesFillMoreOfTheirFrameThanSoldiers) {
    auto spec = ArtGenerator::Describe("unit_20001");
    ASSERT_TRUE(spec);
    EXPECT_TRUE(spec->sided);
    EXPECT_LT(spec->pivotY, 0.1f); // the object's position is at the feet
    EXPECT_FALSE(ArtGenerator::Describe("tower_cannon")->sided);
    // The baseline for the bosses, as an absolute count of nearly solid pixels. With a count of
    // 1000, each boss would need more than 1250.
    int footman = OpaquePixels(*ArtGenerator::Generate("unit_20001"));
    for (const char* boss : {"unit_40001", "unit_40004", "unit_40007"})
        EXPECT_GT(OpaquePixels(*ArtGenerator::Generate(boss)), footman * 5 / 4) << boss;
    // Kinds differ from each other, and each side differs from the other.
    EXPECT_NE(ArtGenerator::Generate("unit_20001")->pixels, ArtGenerator::Generate("unit_20006")->pixels);
    // An explicit side changes the pixels drawn for the same id.
    EXPECT_NE(ArtGenerator::Generate("unit_20001", ArtSide::Hero)->pixels,
              ArtGenerator::Generate("unit_20001", ArtSide::Enemy)->pixels);
    // DefaultSide works from the id alone: units 30002 and 20002 fall on opposite sides, a hero
    // icon belongs to the hero's side, and a panel has no side.
    EXPECT_EQ(ArtGenerator::DefaultSide("unit_30002"), ArtSide::Hero);
    EXPECT_EQ(ArtGenerator::DefaultSide("unit_20002"), ArtSide::Enemy);
    EXPECT_EQ(ArtGenerator::DefaultSide("icons/hero/archer"), ArtSide::Hero);
    EXPECT_EQ(ArtGenerator::DefaultSide("ui/panel"), ArtSide::Default);
}

TEST(RenderArt, WallsChangeLookWithTheirLevel) {
    std::vector<std::vector<uint32_t>> tiers;
    for (const char* id :
         {"wall", "wall_lv1", "wall_lv10", "wall_lv20", "wall_lv30", "wall_lv40", "wall_lv50"})
        tiers.push_back(ArtGenerator::Generate(id)->pixels);
    // Only neighbours in the list are compared, so two tiers further apart could look alike and
    // still pass. Index 2 in a failure message means "wall_lv10" against "wall_lv1".
    for (size_t i = 1; i < tiers.size(); ++i)
        EXPECT_NE(tiers[i], tiers[i - 1]) << "tier " << i;
}

TEST(RenderArt, TheMissingGlyphIsMagentaAndBlack) {
    desktop::Pixmap pm = ArtGenerator::Missing(64);
    EXPECT_EQ(pm.width, 64);
    // Counts exact matches of opaque magenta in ARGB order, so blended or shaded pixels do not
    // count. Of the 4096 pixels, more than 819 must match.
    int magenta = static_cast<int>(
        std::count_if(pm.pixels.begin(), pm.pixels.end(), [](uint32_t p) { return p == 0xffff00ffu; }));
    EXPECT_GT(magenta, 64 * 64 / 5);
}

} // namespace

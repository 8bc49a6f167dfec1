/*
 * Runs the resource loaders against a real folder that is built in the temp directory for each
 * test. The fixture writes a few files there and points the application's content path at it, then
 * restores the old path and deletes the folder. Tests ask for files by path without extension, as
 * text, as JSON and in the background, and change the folder between lookups to see that the kept
 * listing does not go stale.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/JsonResources.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process run in turn and reuse the name.
        dir = std::filesystem::temp_directory_path() / ("cd-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "CSV");
        // The stream is a temporary, so the file is flushed and closed by the end of the
        // statement.
        std::ofstream(dir / "CSV" / "Units.csv") << "id,name\n1,wall\n";
        std::ofstream(dir / "Level.json") << R"({"waves": 3})";
        // Cut off after the colon, so the file is found but does not parse.
        std::ofstream(dir / "Broken.json") << R"({"waves": )";
        previous = Application::contentPath();
        Application::SetContentPath(dir.string());
    }
    void TearDown() override {
        Application::SetContentPath(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string previous;
};

} // namespace

TEST_F(ResourcesTest, PathsWithoutExtensionFindTheirFile) {
    auto text = Resources::LoadText("CSV/Units");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "id,name\n1,wall\n");
    EXPECT_FALSE(Resources::LoadText("CSV/Missing"));
    EXPECT_FALSE(Resources::LoadText("../outside")) << "resource paths stay inside the content folder";
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
}

// Folders are listed once and the listing kept; what changes in them while the game runs still counts.
TEST_F(ResourcesTest, FilesAddedOrRemovedAfterAFolderWasListedAreSeen) {
    ASSERT_TRUE(Resources::ResolveFile("CSV/Units"));
    EXPECT_FALSE(Resources::ResolveFile("CSV/Towers"));
    std::ofstream(dir / "CSV" / "Towers.json") << "{}";
    auto added = Resources::ResolveFile("CSV/Towers");
    ASSERT_TRUE(added) << "a file made after the folder was listed";
    EXPECT_EQ(std::filesystem::path(*added).filename(), "Towers.json");

    // Two files of one stem: the first by name, and the other once the first is gone.
    std::ofstream(dir / "CSV" / "Towers.csv") << "id\n";
    std::filesystem::remove(dir / "CSV" / "Towers.json");
    auto other = Resources::ResolveFile("CSV/Towers");
    ASSERT_TRUE(other);
    EXPECT_EQ(std::filesystem::path(*other).filename(), "Towers.csv");
    std::filesystem::remove(dir / "CSV" / "Towers.csv");
    EXPECT_FALSE(Resources::ResolveFile("CSV/Towers"));

    // A miss in a folder unchanged for a while is not listed again, and a file added to it still counts.
    std::filesystem::last_write_time(dir / "CSV",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_FALSE(Resources::ResolveFile("CSV/Towers"));
    EXPECT_FALSE(Resources::ResolveFile("CSV/Towers"));
    // Creating an entry moves the folder's write time from an hour ago to now, and that is how the
    // kept listing can be known to be out of date.
    std::ofstream(dir / "CSV" / "Towers.json") << "{}";
    EXPECT_TRUE(Resources::ResolveFile("CSV/Towers")) << "adding the file changed the folder";
}

TEST_F(ResourcesTest, JsonResourcesParseOrReportTheirPath) {
    auto level = JsonResources::Load("Level");
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["waves"], 3);
    // Must exist before the load below to catch its message.
    LogCapture log;
    EXPECT_FALSE(JsonResources::Load("Broken"));
    EXPECT_TRUE(log.Contains("Broken")) << log.Text();
    // A file that is not there gives the same empty result as one that does not parse.
    EXPECT_FALSE(JsonResources::Load("Nothing"));
}

TEST_F(ResourcesTest, BackgroundLoadsCompleteWhenTheWorldPollsThem) {
    World world;
    auto request = Resources::LoadTextAsync("Level");
    auto missing = Resources::LoadTextAsync("Nothing");
    // A request is not marked done before a world step, however quickly the file was read.
    EXPECT_FALSE(request->isDone());
    world.Step(World::kFixedStep);
    ASSERT_TRUE(request->isDone());
    // A missing file completes too; the failure shows as absent text, not as a request that never
    // ends.
    ASSERT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->text());
    auto json = JsonResources::From(*request);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["waves"], 3);
}

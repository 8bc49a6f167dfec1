/*
 * Checks that a navigation mesh baked to disk replaces a voxel build when the ground matches, and
 * that a build runs otherwise. A test bakes by building with an output directory set, unsets it,
 * drops the builds kept in memory and builds again; the growth of the fresh build counter tells
 * which way was taken. The content path, the output directory and the kept builds outlive a test,
 * so the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/nav/BakedNavMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationScene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content folder of its own, so the shipped meshes are neither read nor written.
class BakedNavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before the path is replaced below, or TearDown could not restore it.
        saved_ = Application::contentPath();
        // The process id keeps test runs going on side by side out of each other's folders.
        content_ = fs::temp_directory_path() / ("cd-baked-" + std::to_string(::getpid()));
        fs::remove_all(content_);
        fs::create_directories(content_ / "NavMeshes");
        Application::SetContentPath(content_.string());
        NavigationScene::ForgetKeptBuilds();
    }
    void TearDown() override {
        BakedNavMesh::SetOutputDirectory("");
        NavigationScene::ForgetKeptBuilds();
        Application::SetContentPath(saved_);
        fs::remove_all(content_);
    }
    // A field with a hole in the middle: a mesh other than an empty square.
    static NavMeshGeometry Field(float size) {
        NavMeshGeometry g;
        g.AddRectangle({0, 0, 0}, size, size);
        // The box covers -1 to 1 in x and z, so the origin is off the mesh while {3, 0, 3} is on
        // it.
        g.AddObstacle({0, 0, 0}, {2, 2, 2}, Quaternion::identity());
        return g;
    }
    // Builds g in a fresh world; how many voxel builds that took, and whether the point is on the mesh.
    static int BuildCounting(const NavMeshGeometry& g, Vector3 probe, bool* onMesh) {
        World world;
        // Only the difference counts, so builds made earlier do not matter.
        const int before = NavigationScene::freshBuilds();
        std::string error;
        EXPECT_TRUE(NavMesh::Build(g, {}, &error)) << error;
        NavMeshHit hit;
        *onMesh = NavMesh::SamplePosition(probe, hit, 0.1f);
        return NavigationScene::freshBuilds() - before;
    }
    fs::path Baked() const { return content_ / "NavMeshes"; }
    std::string saved_;
    fs::path content_;
};

TEST_F(BakedNavMeshTest, ABakedMeshIsTakenInsteadOfABuildAndAnythingElseBuilds) {
    bool on = false;
    BakedNavMesh::SetOutputDirectory(Baked().string());
    EXPECT_EQ(BuildCounting(Field(10), {3, 0, 3}, &on), 1) << "baking builds afresh";
    ASSERT_EQ(std::distance(fs::directory_iterator(Baked()), fs::directory_iterator()), 1);
    BakedNavMesh::SetOutputDirectory("");

    // Without this the build kept in memory would answer and the file would go unread.
    NavigationScene::ForgetKeptBuilds();
    EXPECT_EQ(BuildCounting(Field(10), {3, 0, 3}, &on), 0) << "the shipped mesh is taken";
    EXPECT_TRUE(on);
    EXPECT_EQ(BuildCounting(Field(10), {0, 0, 0}, &on), 0);
    EXPECT_FALSE(on) << "the same mesh, with its hole";

    NavigationScene::ForgetKeptBuilds();
    EXPECT_EQ(BuildCounting(Field(12), {4, 0, 4}, &on), 1) << "other ground finds no baked mesh";
    EXPECT_TRUE(on);
}

TEST_F(BakedNavMeshTest, ADamagedOrForeignBakedFileIsPassedOverAndTheMeshBuilt) {
    bool on = false;
    BakedNavMesh::SetOutputDirectory(Baked().string());
    BuildCounting(Field(10), {3, 0, 3}, &on);
    BakedNavMesh::SetOutputDirectory("");
    // Takes the first entry, which relies on the bake above having written a file.
    const fs::path file = fs::directory_iterator(Baked())->path();
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The altered copy below swaps the one byte at offset 19 and keeps the length the same.
    const size_t keyStart = 11 + 8;
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"not a baked mesh", "hello" + bytes},
        {"another input under the name", bytes.substr(0, keyStart) + "x" + bytes.substr(keyStart + 1)},
        {"longer than it says", bytes + "tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the build looks for it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        // Needed in each round, or the mesh built in the round before would be reused and the
        // count would be 0.
        NavigationScene::ForgetKeptBuilds();
        EXPECT_EQ(BuildCounting(Field(10), {3, 0, 3}, &on), 1);
        EXPECT_TRUE(on);
    }
}

} // namespace

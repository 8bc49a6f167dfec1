#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Navigation meshes baked with the content. A scene builds its mesh from the same ground and settings
// every time it loads, and the build is most of a battle's start; the mesh that input gives is shipped in
// "NavMeshes/<hash of the input>.navmesh" under the content. Each file holds the exact build input beside
// the mesh, so a changed ground or setting never takes a stale mesh: it finds no file and builds.
class BakedNavMesh {
public:
    // The file name for a build input ("<16 hex digits>.navmesh").
    static std::string FileName(const std::string& key);
    // The shipped mesh for key, or nothing when there is none (or the file is damaged: a warning, and the
    // caller builds as before).
    static std::optional<std::vector<unsigned char>> Load(const std::string& key);
    // Writes the mesh for key into dir (replacing the file whole); false and the reason when it cannot.
    static bool Write(const std::string& dir, const std::string& key, const unsigned char* data, int size,
                      std::string* error);

    // With a directory set, shipped meshes are not read and every mesh built is written there: how the
    // shipped ones are made (`--bake-navmeshes`). Empty: off.
    static void SetOutputDirectory(std::string dir);
    static const std::string& OutputDirectory();
};

} // namespace engine

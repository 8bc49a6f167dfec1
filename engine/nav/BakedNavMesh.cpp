/*
 * Stores navigation meshes as files that hold a magic line, the key's length and bytes, then the
 * mesh's length and bytes. A hash of the key names the file, and Load compares the stored key with
 * the wanted one before it hands out the mesh. The output directory is shared by the whole
 * process, and while it is set Load finds nothing.
 */
#include "engine/nav/BakedNavMesh.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/io/AtomicFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr char kMagic[] = "CDNAVMESH1\n";
// Leaves out the literal's terminating zero, which is not part of the file.
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr const char* kFolder = "NavMeshes/";

std::string& Output() {
    static std::string dir;
    return dir;
}

// 64-bit FNV-1a: the name only has to spread the inputs; the file's own copy of the input decides.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Writes the lowest byte first whatever the machine's byte order, so 258 becomes 2, 1 and six
// zeros.
void PutSize(std::string& out, uint64_t n) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

// at must not be past the end, or the subtraction wraps. On failure at and n keep their values.
bool TakeSize(const std::string& in, size_t& at, uint64_t* n) {
    if (in.size() - at < 8)
        return false;
    *n = 0;
    // The cast to unsigned char keeps bytes above 127 from being sign-extended over the higher
    // ones.
    for (int i = 0; i < 8; ++i)
        *n |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    at += 8;
    return true;
}
} // namespace

std::string BakedNavMesh::FileName(const std::string& key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(Hash(key)));
    return name;
}

std::optional<std::vector<unsigned char>> BakedNavMesh::Load(const std::string& key) {
    if (!Output().empty())
        return std::nullopt;
    const std::string path = kFolder + FileName(key);
    const std::optional<std::string> file = Resources::LoadText(path);
    if (!file)
        return std::nullopt;
    size_t at = kMagicSize;
    uint64_t keySize = 0, dataSize = 0;
    // The magic is compared first because a match proves the file reaches at, which TakeSize
    // relies on. keySize is checked against the bytes left, since adding it to at could overflow.
    const bool framed = file->compare(0, kMagicSize, kMagic) == 0 && TakeSize(*file, at, &keySize) &&
                        keySize <= file->size() - at;
    if (!framed) {
        Log::Warn("baked navigation mesh " + path + " is damaged; building the mesh instead");
        return std::nullopt;
    }
    // Another input with the same name: not this mesh.
    if (keySize != key.size() || file->compare(at, key.size(), key) != 0)
        return std::nullopt;
    at += key.size();
    // The mesh must fill the rest of the file exactly, so a cut or lengthened file is refused.
    if (!TakeSize(*file, at, &dataSize) || dataSize == 0 || dataSize != file->size() - at) {
        Log::Warn("baked navigation mesh " + path + " is damaged; building the mesh instead");
        return std::nullopt;
    }
    return std::vector<unsigned char>(file->begin() + static_cast<std::ptrdiff_t>(at), file->end());
}

bool BakedNavMesh::Write(const std::string& dir, const std::string& key, const unsigned char* data, int size,
                         std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!data || size <= 0)
        return fail("no mesh to write");
    std::string out(kMagic, kMagicSize);
    PutSize(out, key.size());
    out += key;
    PutSize(out, static_cast<uint64_t>(size));
    out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string target = (fs::path(dir) / FileName(key)).string();
    if (!AtomicFile::Write(target, out))
        return fail("cannot write " + target);
    return true;
}

void BakedNavMesh::SetOutputDirectory(std::string dir) {
    Output() = std::move(dir);
}

const std::string& BakedNavMesh::OutputDirectory() {
    return Output();
}

} // namespace engine

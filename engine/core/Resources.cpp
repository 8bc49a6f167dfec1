#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Application.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::vector<std::shared_ptr<ResourceRequest>>& Pending() {
    static std::vector<std::shared_ptr<ResourceRequest>> pending;
    return pending;
}

// Resource paths never leave the content folder.
bool IsSafeRelative(const std::string& path) {
    fs::path p(path);
    if (p.is_absolute())
        return false;
    for (const auto& part : p)
        if (part == "..")
            return false;
    return !path.empty();
}

// Where a resource path was last found, by content folder and path. Units and effects are instantiated
// many times a battle, and finding a path without extension lists its whole folder.
std::unordered_map<std::string, std::string>& Resolved() {
    static std::unordered_map<std::string, std::string> resolved;
    return resolved;
}
} // namespace

std::optional<std::string> Resources::ResolveFile(const std::string& path) {
    if (!IsSafeRelative(path))
        return std::nullopt;
    std::error_code ec;
    const std::string key = Application::contentPath() + '\n' + path;
    auto& resolved = Resolved();
    if (auto it = resolved.find(key); it != resolved.end()) {
        // A file removed since is looked for afresh.
        if (fs::is_regular_file(it->second, ec))
            return it->second;
        resolved.erase(it);
    }
    fs::path base = fs::path(Application::contentPath()) / path;
    if (fs::is_regular_file(base, ec))
        return resolved[key] = base.string();
    fs::path dir = base.parent_path();
    if (!fs::is_directory(dir, ec))
        return std::nullopt;
    // The resource path has no extension: take the first file of that stem, in a stable order.
    std::vector<fs::path> matches;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().stem() == base.filename())
            matches.push_back(entry.path());
    if (matches.empty())
        return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return resolved[key] = matches.front().string();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = ResolveFile(path);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<ResourceRequest> Resources::LoadTextAsync(const std::string& path) {
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = path;
    Pending().push_back(request);
    return request;
}

void Resources::PollAsync() {
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& r : pending) {
        r->text_ = LoadText(r->path_);
        r->done_ = true;
    }
}

size_t Resources::PendingCount() {
    return Pending().size();
}

} // namespace engine

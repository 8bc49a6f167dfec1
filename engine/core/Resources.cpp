#include "engine/core/Resources.h"

#include <algorithm>
#include <chrono>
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

// A folder's files by stem (the first in name order for each), as last listed, with the folder's change
// time then. Start-up looks up dozens of paths in the same few folders; a folder that changed since, or a
// stem not found in a listing of a folder changed within the last seconds, is listed afresh, so a file
// added while the game runs is still found.
struct Listing {
    fs::file_time_type stamp;
    std::unordered_map<std::string, fs::path> firstByStem;
};
std::unordered_map<std::string, Listing>& Listings() {
    static std::unordered_map<std::string, Listing> listings;
    return listings;
}

const Listing& List(const fs::path& dir, fs::file_time_type stamp) {
    Listing fresh;
    fresh.stamp = stamp;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        auto [it, added] = fresh.firstByStem.try_emplace(entry.path().stem().string(), entry.path());
        if (!added && entry.path() < it->second)
            it->second = entry.path();
    }
    return Listings()[dir.string()] = std::move(fresh);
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
    const std::string stem = base.filename().string();
    const fs::file_time_type stamp = fs::last_write_time(dir, ec);
    auto find = [&](const Listing& listing) -> const fs::path* {
        auto it = listing.firstByStem.find(stem);
        return it != listing.firstByStem.end() && fs::is_regular_file(it->second, ec) ? &it->second : nullptr;
    };
    const fs::path* match = nullptr;
    if (auto it = Listings().find(dir.string()); it != Listings().end() && it->second.stamp == stamp) {
        match = find(it->second);
        // A miss in a current listing is final once the folder's change time is old enough that a file
        // added since would have moved it (a file system may keep times to the second or two): units try
        // several folders for their template on every spawn, and each miss listed a folder again.
        if (!match && fs::file_time_type::clock::now() - stamp > std::chrono::seconds(3))
            return std::nullopt;
    }
    if (!match)
        match = find(List(dir, stamp));
    if (!match)
        return std::nullopt;
    return resolved[key] = match->string();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = ResolveFile(path);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // One read of the whole file: start-up reads every table and template, and a string stream copied
    // each of them twice.
    if (const auto size = in.tellg(); size >= 0) {
        std::string text(static_cast<size_t>(size), '\0');
        in.seekg(0);
        if (in.read(text.data(), size) && in.peek() == std::char_traits<char>::eof())
            return text;
        in.clear();
        in.seekg(0);
    }
    // A file that grew while it was read, or one that cannot be measured: read it as it comes.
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

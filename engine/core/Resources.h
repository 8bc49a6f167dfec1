#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A background load started with Resources::LoadTextAsync. It completes when the world polls its loads
// (once per frame, before the behaviours update), so a run with a fixed step stays reproducible.
class ResourceRequest {
public:
    bool isDone() const { return done_; }
    // The loaded text, or nothing when the resource does not exist.
    const std::optional<std::string>& text() const { return text_; }
    const std::string& path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
    bool done_ = false;
    std::optional<std::string> text_;
};

// Shipped content by resource path: "CSV/SoldierModel" names content/CSV/SoldierModel.<ext>.
// A missing resource yields nothing; the caller's failure rule applies.
class Resources {
public:
    // The file behind a resource path (the path may name the file with or without its extension).
    static std::optional<std::string> ResolveFile(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);
    static std::shared_ptr<ResourceRequest> LoadTextAsync(const std::string& path);
    // Completes every pending background load; the world calls this once per frame.
    static void PollAsync();
    static size_t PendingCount();
};

} // namespace engine

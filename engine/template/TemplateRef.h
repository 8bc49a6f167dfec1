#pragma once
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Template;

// A field naming another template by resource path ("Prefabs/Cannon"). The template is loaded the first
// time it is asked for and kept, so templates may name each other without loading each other up front.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}
    explicit TemplateRef(std::shared_ptr<const Template> loaded);

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty() && !loaded_; }
    explicit operator bool() const { return !empty(); }
    // The template, or null when it is missing or malformed (reported once per failed load).
    std::shared_ptr<const Template> Get() const;
    // Drops the loaded template; the next Get loads it again.
    void Unload() const { loaded_.reset(); }
    bool isLoaded() const { return loaded_ != nullptr; }

    bool operator==(const TemplateRef& o) const { return path_ == o.path_; }

private:
    std::string path_;
    mutable std::shared_ptr<const Template> loaded_;
};

} // namespace engine

#pragma once
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

// How a renderer draws: a shader by name, a tint and a set of shader keywords. Units switch between named
// materials ("enemy", "hero") to show their side.
class Material final : public Object {
public:
    static constexpr const char* kDefaultShader = "Sprites/Default";

    Material() = default;
    explicit Material(std::string name, std::string shader = kDefaultShader, Color tint = Color::white())
        : name_(std::move(name)), shader_(std::move(shader)), tint_(tint) {}
    // A copy with the same shader, tint and keywords, for changing one renderer without touching others.
    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    // The shared material of that name; made with the default shader and a white tint the first time it is
    // asked for, so every renderer that names it draws alike.
    static std::shared_ptr<Material> Named(const std::string& name);
    // Makes material the shared one for its name (replacing an earlier one).
    static void Register(std::shared_ptr<Material> material);
    static void ClearNamed();

private:
    std::string name_;
    std::string shader_ = kDefaultShader;
    Color tint_ = Color::white();
    std::set<std::string> keywords_;
};

} // namespace engine

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// A loaded object template ("Prefabs/Cannon") or scene template ("Scenes/Camp"): a JSON object tree,
// checked and compiled once when it loads, then instantiated any number of times. See docs/templates.md.
class Template {
public:
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& path() const;
    // A scene template lists several root objects; an object template has exactly one.
    bool isScene() const;
    // The root object's name (an object template), or the first root's.
    const std::string& name() const;
    size_t objectCount() const;

    // The template at a resource path, loaded once and kept. Null when it is missing or malformed; the
    // reason (path and offending field) is logged and kept in LastError().
    static std::shared_ptr<const Template> Load(const std::string& path);
    // A template from text, reported under path; for tools and tests. Not kept.
    static std::shared_ptr<const Template> Parse(const std::string& path, const std::string& text);
    static const std::string& LastError();
    // Forgets the kept template of a path, or every kept template.
    static void Unload(const std::string& path);
    static void ClearCache();

    // A copy of the tree. Its root is named after the template's root with the engine's copy suffix
    // "(Clone)". Under a parent, the root keeps its template values as local placement, or as world
    // placement when worldPositionStays. The tree and its references exist before any creation callback
    // runs.
    GameObject* Instantiate(Transform* parent = nullptr, bool worldPositionStays = false) const;
    // The same, with the root put at a world position and rotation.
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    // Every root object into scene (or under parent), with the names the template gives: how scenes are
    // built.
    std::vector<GameObject*> InstantiateInto(Scene* scene, Transform* parent = nullptr,
                                             bool worldPositionStays = false) const;

    static constexpr const char* kCloneSuffix = "(Clone)";

    // The compiled tree; opaque outside the template code.
    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    explicit Template(std::unique_ptr<Impl> impl);
    std::vector<GameObject*> Build(Scene* scene, Transform* parent, bool worldPositionStays,
                                   bool cloneSuffix) const;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

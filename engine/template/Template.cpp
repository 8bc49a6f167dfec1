/*
 * Loads JSON templates, compiles them into flat node lists and builds object trees from those
 * lists. Load resolves the path, consults the cache and otherwise has Parse run a Compiler, which
 * lays out all objects first and compiles component fields afterwards. Build then works in passes:
 * create objects and components, apply fields, announce that they are loaded, attach the roots.
 * Indices tie the stages together, so the order of nodes and components must stay the same from
 * compiling to building. The cache, the set of templates being loaded and the last error are
 * shared by the whole process.
 */
#include "engine/template/Template.h"

#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ContentFault.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/template/TemplateRef.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// A nested template's appliers cannot be rewritten when its nodes are copied, so base moves their
// references instead. It adds up over levels: a field of a template placed at 2 inside one placed
// at 3 ends with base 5.
struct CompiledField {
    Applier apply;
    int base = 0; // where the template that owns this field starts in the instance's object list
};

// Fields are applied in list order, so a later entry for the same field wins; overrides rely on
// this. The type is borrowed from the TypeRegistry.
struct CompiledComponent {
    const TypeDef* type = nullptr;
    int enabled = -1; // -1: as the component starts, else 0 or 1
    std::vector<CompiledField> fields;
};

// The initial values are what an object gets when its template leaves a key out. The parent is an
// index into the same node list, or -1 for a root.
struct CompiledNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    int parent = -1;
    std::vector<CompiledComponent> components;
};

// Success does not clear this, so it describes the latest failure and means something only
// straight after a load that returned null.
std::string g_lastError;

// A template file that exists but cannot be used: logged, and reported as broken content with the field.
void ReportBroken(const std::string& path) {
    // Callers set g_lastError first. The path is recorded separately, so a leading "path: " is cut
    // from the detail: for "Prefabs/Cannon" that removes 14 + 2 characters.
    std::string detail = g_lastError;
    if (detail.starts_with(path + ": "))
        detail.erase(0, path.size() + 2);
    Log::Error(g_lastError);
    ContentFault::Record(path, detail);
}

// Kept for the whole process: templates hold engine objects (sprites, materials), which must not outlive
// the engine's object table at exit.
std::map<std::string, std::shared_ptr<const Template>>& Cache() {
    // Keyed by resolved file and not by the path asked for, so paths that resolve to the same file
    // share one template.
    static auto* cache = new std::map<std::string, std::shared_ptr<const Template>>();
    return *cache;
}

// Templates being loaded right now, to refuse a template that contains itself.
std::set<std::string>& Loading() {
    // Parse adds a path before compiling and erases it after success or a TemplateError. A path
    // left in here would be refused as containing itself wherever it is nested later.
    static std::set<std::string> loading;
    return loading;
}

// These lists and the readers below must change together, since CheckKeys rejects a key missing
// here before any reader sees it. "template" is not in this list because CompileObject sends such
// objects to CompileNested first.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                            "rotation", "scale", "components", "children"};
constexpr std::string_view kNestedKeys[] = {"template",   "name",     "tag",      "layer",
                                            "active",     "position", "rotation", "scale",
                                            "components", "children", "overrides"};
constexpr std::string_view kOverrideKeys[] = {"path",     "name",     "tag",   "layer",     "active",
                                              "position", "rotation", "scale", "component", "fields"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};

} // namespace

// The compiled form that instances are built from. Nodes are only ever appended while compiling,
// so an index stays valid once given out. An object template has one root, at index 0; a scene may
// have several or none.
struct Template::Impl {
    std::string path;
    bool scene = false;
    std::vector<CompiledNode> nodes; // parents before children
    std::vector<int> roots;
};

namespace {

// Compiles one document: first its object tree (inlining nested templates), then the component fields,
// once every object exists so references can be checked against the finished tree.
class Compiler : public CompileContext {
public:
    // Fills the caller's Impl directly. After a failure it is left half built, and Parse discards
    // it.
    Compiler(const std::string& path, Template::Impl& out) : CompileContext(path), out_(out) {}

    void CompileDocument(const TemplateValue& doc) {
        if (!doc.IsObject())
            Fail("a template is a JSON object (one root object, or {\"objects\": [...]} for a scene)");
        if (auto objects = doc.Find("objects")) {
            out_.scene = true;
            // Reference paths start here. At -1 the first name is matched against nodes without a
            // parent, which are the scene's roots, and an empty path finds nothing because a scene
            // has no single root.
            scopeRoot_ = -1;
            detail::CheckKeys(doc, *this, {"objects"});
            Scope scope(*this, "objects");
            if (!objects->IsArray())
                Fail("expected a list of root objects, got " + objects->Describe());
            for (size_t i = 0; i < objects->Size(); ++i) {
                Scope item(*this, i);
                out_.roots.push_back(CompileObject(objects->At(i), -1));
            }
        } else {
            scopeRoot_ = 0;
            out_.roots.push_back(CompileObject(doc, -1));
        }
        // Second pass: the tree is complete, so a field may refer to objects written after it.
        for (auto& p : pending_) {
            // The walk has left the place where these fields were written, so its location is put
            // back for error messages.
            RestoreLocation(p.location);
            auto& component =
                out_.nodes[static_cast<size_t>(p.node)].components[static_cast<size_t>(p.component)];
            // Base is 0 because these fields belong to the document being compiled, whose
            // references count from the start of its own node list. Appending puts an override
            // after the nested template's own fields, so it wins.
            for (auto& apply : detail::CompileFields(*component.type, p.fields, *this))
                component.fields.push_back({std::move(apply), 0});
        }
    }

    // Called by the reference codec during the second pass. The result is a node index plus a
    // component's position on that node, with -1 where no component is meant.
    ReferenceTarget ResolveReference(const std::string& objectPath, const std::string& componentType,
                                     ReferenceKind kind,
                                     const std::function<bool(const TypeDef&)>& accepts) override {
        int node = FindPath(scopeRoot_, objectPath);
        if (node < 0)
            Fail("no object \"" + objectPath + "\" in this template");
        if (kind != ReferenceKind::Component) {
            if (!componentType.empty())
                Fail("a reference to an object or transform names no component");
            return {node, -1};
        }
        const auto& components = out_.nodes[static_cast<size_t>(node)].components;
        // Takes the first component that passes both tests: the type name, if one was given, and
        // the field's type. Among several that fit, their order in the template decides.
        for (size_t i = 0; i < components.size(); ++i) {
            if (!componentType.empty() && components[i].type->name != componentType)
                continue;
            if (accepts(*components[i].type))
                return {node, static_cast<int>(i)};
        }
        std::string label = objectPath.empty() ? "the root" : "\"" + objectPath + "\"";
        if (!componentType.empty())
            Fail("object " + label + " has no " + componentType + " component of the field's type");
        Fail("object " + label + " has no component of the field's type");
    }

private:
    // A component's fields, set aside until the tree is finished. Node and component are indices
    // because the vectors holding them still grow and would invalidate pointers.
    struct PendingFields {
        int node;
        int component;
        TemplateValue fields;
        std::vector<std::string> location;
    };

    // The object at a path of names below start ("" names start itself; in a scene the first name is a
    // root). Siblings of the same name: the first one.
    int FindPath(int start, const std::string& path) const {
        if (path.empty() || path == ".")
            return start;
        int current = start;
        size_t pos = 0;
        // "Body/Barrel" takes two rounds: "Body" ends at slash 4, the next round starts at 5 and
        // takes the rest. A trailing slash leaves an empty last name, which only an object with an
        // empty name matches.
        while (pos <= path.size()) {
            size_t slash = path.find('/', pos);
            std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
            int found = -1;
            for (size_t i = 0; i < out_.nodes.size() && found < 0; ++i)
                if (out_.nodes[i].parent == current && out_.nodes[i].name == part)
                    found = static_cast<int>(i);
            if (found < 0)
                return -1;
            current = found;
            if (slash == std::string::npos)
                break;
            pos = slash + 1;
        }
        return current;
    }

    std::string ReadText(const TemplateValue& v) {
        if (!v.IsString())
            Fail("expected text, got " + v.Describe());
        return v.AsString();
    }

    // name, tag, layer, active and placement, where the object gives them.
    void ReadProperties(const TemplateValue& obj, CompiledNode& node) {
        // Only keys that are present are written. That lets the same code fill a new node over its
        // defaults and change a copied one for a nested instance or an override.
        if (auto v = obj.Find("name")) {
            Scope s(*this, "name");
            node.name = ReadText(*v);
        }
        if (auto v = obj.Find("tag")) {
            Scope s(*this, "tag");
            node.tag = ReadText(*v);
        }
        if (auto v = obj.Find("layer")) {
            Scope s(*this, "layer");
            if (!v->IsInteger() || v->AsInt() < 0 || v->AsInt() > 31)
                Fail("expected a layer number 0 to 31, got " + v->Describe());
            node.layer = static_cast<int>(v->AsInt());
        }
        if (auto v = obj.Find("active")) {
            Scope s(*this, "active");
            if (!v->IsBool())
                Fail("expected true or false, got " + v->Describe());
            node.active = v->AsBool();
        }
        if (auto v = obj.Find("position")) {
            Scope s(*this, "position");
            node.position = detail::ReadVector3(*v, *this);
        }
        if (auto v = obj.Find("rotation")) {
            Scope s(*this, "rotation");
            node.rotation = Quaternion::Euler(detail::ReadVector3(*v, *this));
        }
        if (auto v = obj.Find("scale")) {
            Scope s(*this, "scale");
            node.scale = detail::ReadVector3(*v, *this);
        }
    }

    // Records type and enabled state at once but only queues the fields, as they may refer to
    // objects not yet compiled. On a nested instance the new components go after the copied ones,
    // so indices already in use keep their meaning.
    void AddComponents(const TemplateValue& obj, int node) {
        auto list = obj.Find("components");
        if (!list)
            return;
        Scope s(*this, "components");
        if (!list->IsArray())
            Fail("expected a list of components, got " + list->Describe());
        for (size_t i = 0; i < list->Size(); ++i) {
            Scope item(*this, i);
            TemplateValue c = list->At(i);
            if (!c.IsObject())
                Fail("expected a component {\"type\": ..., \"fields\": {...}}, got " + c.Describe());
            detail::CheckKeys(c, *this, kComponentKeys);
            auto type = c.Find("type");
            if (!type || !type->IsString()) {
                Scope t(*this, "type");
                Fail("a component needs its type name as text");
            }
            const TypeDef* def = TypeRegistry::Instance().FindComponent(type->AsString());
            if (!def) {
                Scope t(*this, "type");
                Fail("unknown component type \"" + type->AsString() + "\"; known types are " +
                     TypeRegistry::Instance().ComponentNames());
            }
            CompiledComponent component;
            component.type = def;
            if (auto enabled = c.Find("enabled")) {
                Scope e(*this, "enabled");
                if (!enabled->IsBool())
                    Fail("expected true or false, got " + enabled->Describe());
                component.enabled = enabled->AsBool() ? 1 : 0;
            }
            auto& components = out_.nodes[static_cast<size_t>(node)].components;
            components.push_back(std::move(component));
            if (auto fields = c.Find("fields")) {
                Scope f(*this, "fields");
                // The location is saved while the scopes are open, so it includes "fields".
                pending_.push_back({node, static_cast<int>(components.size() - 1), *fields, SaveLocation()});
            }
        }
    }

    void AddChildren(const TemplateValue& obj, int node) {
        auto list = obj.Find("children");
        if (!list)
            return;
        Scope s(*this, "children");
        if (!list->IsArray())
            Fail("expected a list of child objects, got " + list->Describe());
        for (size_t i = 0; i < list->Size(); ++i) {
            Scope item(*this, i);
            // The returned index is not needed, since a child is linked through its parent index
            // alone.
            CompileObject(list->At(i), node);
        }
    }

    // Appends the object and then its descendants, which puts parents before children, and returns
    // the object's index.
    int CompileObject(const TemplateValue& obj, int parent) {
        if (!obj.IsObject())
            Fail("expected an object, got " + obj.Describe());
        if (obj.Find("template"))
            return CompileNested(obj, parent);
        detail::CheckKeys(obj, *this, kObjectKeys);
        int index = static_cast<int>(out_.nodes.size());
        out_.nodes.emplace_back();
        out_.nodes.back().parent = parent;
        ReadProperties(obj, out_.nodes.back());
        // From here the node is passed by index: adding children can reallocate the node list and
        // would leave a reference dangling.
        AddComponents(obj, index);
        AddChildren(obj, index);
        return index;
    }

    // A child that is an instance of another template: its objects are copied in, then the instance's own
    // settings, overrides, extra components and extra children apply on top.
    int CompileNested(const TemplateValue& obj, int parent) {
        detail::CheckKeys(obj, *this, kNestedKeys);
        std::string path;
        {
            Scope s(*this, "template");
            path = ReadText(*obj.Find("template"));
            // Loading() also holds the outer templates. If A nests B and B nests A, A is still
            // listed while B compiles and is refused here. Without this the two would load each
            // other without end, because a template is cached only once it is complete.
            if (Loading().count(path))
                Fail("template \"" + path + "\" contains itself");
            if (!Resources::ResolveFile(path))
                Fail("no template at \"" + path + "\"");
        }
        // The nodes are copied below, so the outer template no longer depends on the nested one
        // afterwards. Unloading the nested one does not change an outer template that is already
        // compiled.
        std::shared_ptr<const Template> nested = Template::Load(path);
        if (!nested) {
            Scope s(*this, "template");
            Fail("nested template \"" + path + "\" could not be loaded: " + Template::LastError());
        }
        const Template::Impl* inner = &nested->impl();
        if (inner->scene) {
            Scope s(*this, "template");
            Fail("\"" + path + "\" is a scene; only object templates can be nested");
        }
        // An object template has its root at node 0, so the copied root lands exactly at offset.
        int offset = static_cast<int>(out_.nodes.size());
        for (const auto& n : inner->nodes) {
            CompiledNode copy = n;
            // Parents move with the nodes, and the nested root gets the outer parent. With parent
            // 2 and offset 5, the parents -1, 0, 1 become 2, 5, 6.
            copy.parent = n.parent < 0 ? parent : n.parent + offset;
            for (auto& c : copy.components)
                for (auto& f : c.fields)
                    f.base += offset;
            out_.nodes.push_back(std::move(copy));
        }
        // Keys given on the instance replace those of the nested root; those left out keep the
        // nested template's values.
        ReadProperties(obj, out_.nodes[static_cast<size_t>(offset)]);
        // Overrides come before the extra components and children, so their paths and types are
        // matched against what the nested template itself contains.
        if (auto overrides = obj.Find("overrides")) {
            Scope s(*this, "overrides");
            if (!overrides->IsArray())
                Fail("expected a list of overrides, got " + overrides->Describe());
            for (size_t i = 0; i < overrides->Size(); ++i) {
                Scope item(*this, i);
                ApplyOverride(overrides->At(i), offset);
            }
        }
        AddComponents(obj, offset);
        AddChildren(obj, offset);
        return offset;
    }

    // Paths start at the nested root, and a missing path means that root. Property changes take
    // effect at once, while component fields are queued like any others.
    void ApplyOverride(const TemplateValue& o, int nestedRoot) {
        if (!o.IsObject())
            Fail("expected an override {\"path\": ..., ...}, got " + o.Describe());
        detail::CheckKeys(o, *this, kOverrideKeys);
        std::string path;
        if (auto p = o.Find("path")) {
            Scope s(*this, "path");
            path = ReadText(*p);
        }
        int node = FindPath(nestedRoot, path);
        if (node < 0) {
            Scope s(*this, "path");
            Fail("no object \"" + path + "\" in the nested template");
        }
        ReadProperties(o, out_.nodes[static_cast<size_t>(node)]);
        auto fields = o.Find("fields");
        auto component = o.Find("component");
        // An override may change properties alone; "component" and "fields" are needed only
        // together.
        if (!fields && !component)
            return;
        if (!fields || !component)
            Fail("an override of fields names both \"component\" and \"fields\"");
        std::string type;
        {
            Scope s(*this, "component");
            type = ReadText(*component);
        }
        const auto& components = out_.nodes[static_cast<size_t>(node)].components;
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i].type->name == type) {
                Scope f(*this, "fields");
                // Compiled as part of the outer document, so references in these fields start from
                // the outer template's root, unlike the override's own path. The first component
                // of the named type is the one changed.
                pending_.push_back({node, static_cast<int>(i), *fields, SaveLocation()});
                return;
            }
        Scope s(*this, "component");
        Fail("object \"" + path + "\" of the nested template has no " + type + " component");
    }

    Template::Impl& out_;
    std::vector<PendingFields> pending_;
    int scopeRoot_ = 0;
};

} // namespace

Template::Template(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Template::~Template() = default;

const std::string& Template::path() const {
    return impl_->path;
}
bool Template::isScene() const {
    return impl_->scene;
}
// The name of the first root. A scene without objects gives an empty name, held in a static so
// that the returned reference stays valid.
const std::string& Template::name() const {
    static const std::string kNone;
    return impl_->roots.empty() ? kNone : impl_->nodes[static_cast<size_t>(impl_->roots.front())].name;
}
size_t Template::objectCount() const {
    return impl_->nodes.size();
}

// Compiles text that is already in memory and leaves the cache alone. Syntax errors and template
// errors become a null result, with the reason in g_lastError.
std::shared_ptr<const Template> Template::Parse(const std::string& path, const std::string& text) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number too large for any type
        g_lastError = TemplateError::Format(path, "", std::string("not valid JSON: ") + e.what());
        ReportBroken(path);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    Loading().insert(path);
    try {
        Compiler compiler(path, *impl);
        compiler.CompileDocument(TemplateValue(&doc));
    } catch (const TemplateError& e) {
        Loading().erase(path);
        // A nested template's failure reads as the outer template's, with the inner reason after it.
        g_lastError = e.path() == path ? e.what() : TemplateError::Format(path, "", e.what());
        ReportBroken(path);
        return nullptr;
    }
    Loading().erase(path);
    return std::shared_ptr<const Template>(new Template(std::move(impl)));
}

// The path is resolved even for a cached template, so one whose file no longer resolves is not
// returned. A missing file only gets a warning here, while an unreadable or malformed one is
// recorded as broken content.
std::shared_ptr<const Template> Template::Load(const std::string& path) {
    auto file = Resources::ResolveFile(path);
    if (!file) {
        g_lastError = TemplateError::Format(path, "", "no such template");
        Log::Warn(g_lastError);
        return nullptr;
    }
    auto& cache = Cache();
    if (auto it = cache.find(*file); it != cache.end())
        return it->second;
    auto text = Resources::LoadText(path);
    if (!text) {
        g_lastError = TemplateError::Format(path, "", "cannot be read");
        ReportBroken(path);
        return nullptr;
    }
    auto loaded = Parse(path, *text);
    if (loaded)
        cache[*file] = loaded; // failures are not kept: a fixed file loads on the next try
    return loaded;
}

const std::string& Template::LastError() {
    return g_lastError;
}

// Existing holders keep their shared pointer, including any TemplateRef that has already loaded
// it; the next Load reads the file again.
void Template::Unload(const std::string& path) {
    if (auto file = Resources::ResolveFile(path))
        Cache().erase(*file);
}

void Template::ClearCache() {
    Cache().clear();
}

// Throws when no world is running. With a parent given, the parent's scene replaces the scene
// argument.
std::vector<GameObject*> Template::Build(Scene* scene, Transform* parent, bool worldPositionStays,
                                         bool cloneSuffix) const {
    World* world = World::Current();
    if (!world)
        throw std::logic_error("no world is running");
    if (parent)
        scene = parent->gameObject()->scene();
    const auto& nodes = impl_->nodes;
    std::vector<GameObject*> objects(nodes.size());
    std::vector<std::vector<Component*>> components(nodes.size());

    // Creation callbacks wait until the whole tree exists and its references are bound.
    world->BeginAwakeBatch();
    try {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const CompiledNode& n = nodes[i];
            GameObject* go = world->CreateGameObject(n.name, scene);
            objects[i] = go;
            Transform* t = go->transform();
            // Nodes are in parent-first order, so the parent's object already exists.
            if (n.parent >= 0)
                t->SetParent(objects[static_cast<size_t>(n.parent)]->transform(), false);
            go->SetTag(n.tag);
            go->SetLayer(n.layer);
            if (!n.active)
                go->SetActive(false);
            t->SetLocalPosition(n.position);
            t->SetLocalRotation(n.rotation);
            t->SetLocalScale(n.scale);
            components[i].reserve(n.components.size());
            for (const auto& c : n.components) {
                Component* made = c.type->add(*go);
                // Must land at the same position as in n.components, because references and the
                // field pass below find components by index.
                components[i].push_back(made);
                // Each of these types has its own SetEnabled; for any other component the setting
                // has no effect.
                if (c.enabled >= 0) {
                    if (auto* b = dynamic_cast<Behaviour*>(made))
                        b->SetEnabled(c.enabled == 1);
                    else if (auto* r = dynamic_cast<Renderer*>(made))
                        r->SetEnabled(c.enabled == 1);
                    else if (auto* g = dynamic_cast<SortingGroup*>(made))
                        g->SetEnabled(c.enabled == 1);
                }
            }
        }
        // Points at this call's local lists, so an applier must use it during its call and not
        // keep it.
        BindScope scope{&objects, &components, 0};
        for (size_t i = 0; i < nodes.size(); ++i)
            for (size_t j = 0; j < nodes[i].components.size(); ++j) {
                const CompiledComponent& c = nodes[i].components[j];
                // Appliers cast their untyped target without a check, so the type itself turns the
                // Component pointer into the address they expect.
                void* self = c.type->self(components[i][j]);
                for (const auto& f : c.fields) {
                    // Set for each field, because one component can mix fields of a nested
                    // template with overrides from an outer one, such as bases 5 and 0.
                    scope.base = f.base;
                    f.apply(self, scope);
                }
            }
        // Parents first (the nodes are in tree order), so each sees its parent's loaded state.
        for (auto& made : components)
            for (Component* c : made)
                c->OnFieldsLoaded();
        // Roots join the parent last, when their own placement is set, so worldPositionStays has a
        // position to keep.
        std::vector<GameObject*> roots;
        for (int r : impl_->roots) {
            GameObject* root = objects[static_cast<size_t>(r)];
            if (cloneSuffix)
                root->SetName(root->name() + kCloneSuffix);
            if (parent)
                root->transform()->SetParent(parent, worldPositionStays);
            roots.push_back(root);
        }
        world->EndAwakeBatch();
        return roots;
    } catch (...) {
        world->EndAwakeBatch();
        throw;
    }
}

// Returns the first root. A scene template has all its roots built but only the first returned,
// and null if it has none.
GameObject* Template::Instantiate(Transform* parent, bool worldPositionStays) const {
    auto roots = Build(nullptr, parent, worldPositionStays, true);
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    World* world = World::Current();
    if (!world)
        throw std::logic_error("no world is running");
    // Placed before its creation callbacks run, so Awake sees where it stands.
    world->BeginAwakeBatch();
    GameObject* root = nullptr;
    try {
        root = Instantiate(parent, false);
        if (root) {
            root->transform()->SetPosition(position);
            root->transform()->SetRotation(rotation);
        }
    } catch (...) {
        // Begin and end must pair up on failure too, or callbacks of objects created later would
        // go on waiting.
        world->EndAwakeBatch();
        throw;
    }
    world->EndAwakeBatch();
    return root;
}

// Unlike Instantiate, this keeps the names as written, without the clone suffix, and returns every
// root.
std::vector<GameObject*> Template::InstantiateInto(Scene* scene, Transform* parent,
                                                   bool worldPositionStays) const {
    return Build(scene, parent, worldPositionStays, false);
}

// Loads on first use and keeps the result. A failed load leaves loaded_ null, so the next call
// tries again.
std::shared_ptr<const Template> TemplateRef::Get() const {
    if (!loaded_ && !path_.empty()) {
        loaded_ = Template::Load(path_);
        // A field that names a template the content does not have is broken content (a malformed one was
        // reported as it failed to load).
        if (!loaded_ && !Resources::ResolveFile(path_))
            ContentFault::Report(path_, "no such template (named by a template field)");
    }
    return loaded_;
}

// path_ reads the argument before loaded_ moves from it. Members are initialised in declaration
// order, so path_ must stay declared ahead of loaded_. A null template gives an empty reference.
TemplateRef::TemplateRef(std::shared_ptr<const Template> loaded)
    : path_(loaded ? loaded->path() : std::string()), loaded_(std::move(loaded)) {}

} // namespace engine

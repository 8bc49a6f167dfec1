/*
 * Holds the table of types that templates can name and turns a JSON object into field writers for
 * one of them. Registration goes through Declare, which indexes a definition by C++ type and, for
 * components, also by name. CompileFields then matches JSON members to those definitions and
 * returns appliers that run later, on each target.
 */
#include "engine/template/TypeRegistry.h"

#include "engine/anim/AnimTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/render/RenderTypes.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    // Built once with the engine's own components; game types add themselves as they register.
    static TypeRegistry* registry = [] {
        auto* r = new TypeRegistry(); // lives for the whole process, like the types it describes
        // These take the registry as an argument because calling Instance() here would re-enter
        // the static's own initialisation.
        RegisterRenderTypes(*r);
        RegisterPhysicsTypes(*r);
        RegisterUiTypes(*r);
        RegisterAnimTypes(*r);
        return r;
    }();
    return *registry;
}

const TypeDef* TypeRegistry::FindComponent(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second;
}

const TypeDef* TypeRegistry::FindType(std::type_index type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : it->second.get();
}

std::string TypeRegistry::ComponentNames() const {
    std::string out;
    for (const auto& [name, def] : components_)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

TypeDef& TypeRegistry::Declare(std::type_index type, const std::string& name, bool isComponent) {
    // A repeated type keeps its first name and the new one is ignored. This check comes before the
    // name check, so registering a component again does not throw.
    if (auto it = types_.find(type); it != types_.end())
        return *it->second;
    if (isComponent && components_.count(name))
        throw std::logic_error("component type name \"" + name + "\" is already registered for another type");
    auto def = std::make_unique<TypeDef>();
    def->name = name;
    def->type = type;
    def->isComponent = isComponent;
    // The name index borrows this pointer. The definition is heap-allocated and owned by types_,
    // so its address holds when the map rehashes.
    TypeDef* raw = def.get();
    types_.emplace(type, std::move(def));
    if (isComponent)
        components_[name] = raw;
    return *raw;
}

std::string ReadableTypeName(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // The demangler allocates with malloc, so the result needs free, after the copy into out. On
    // failure the raw name is used.
    std::free(name);
    return out;
}

std::string ReadableTypeName(const std::type_info& type) {
    return ReadableTypeName(std::type_index(type));
}

namespace detail {

std::vector<Applier> CompileFields(const TypeDef& def, const TemplateValue& fields, CompileContext& cx) {
    if (!fields.IsObject())
        cx.Fail("expected the fields of " + def.name + " as an object, got " + fields.Describe());
    std::vector<Applier> out;
    for (const auto& key : fields.Keys()) {
        // Members starting with '$' are skipped before the lookup, so they never count as unknown
        // fields.
        if (!key.empty() && key[0] == '$')
            continue;
        // Entered before the lookup so that an unknown name, or an error inside the field's own
        // compile, is reported at this key.
        CompileContext::Scope scope(cx, key);
        const FieldDef* field = def.FindField(key);
        if (!field)
            cx.Fail(def.name + " has no field \"" + key + "\"; its fields are " + def.FieldNames());
        out.push_back(field->compile(*fields.Find(key), cx));
    }
    return out;
}

} // namespace detail

} // namespace engine

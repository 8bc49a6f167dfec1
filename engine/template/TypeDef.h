#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/template/TemplateError.h"
#include "engine/template/TemplateValue.h"

namespace engine {

class Component;
class GameObject;
struct TypeDef;

// The objects of one instantiation, by their place in the template, for binding references.
struct BindScope {
    const std::vector<GameObject*>* objects = nullptr;
    // Per object, the components made from the template, in template order.
    const std::vector<std::vector<Component*>>* components = nullptr;
    // Where the template (or nested template) that owns the field starts in the lists above.
    int base = 0;
};

// Writes one compiled value into a field (target points at the field itself).
using Applier = std::function<void(void* target, const BindScope& scope)>;

enum class ReferenceKind { Object, Transform, Component };

// Where a reference points inside its template: an object, and one of its template components (or -1 for
// the object or its transform).
struct ReferenceTarget {
    int node = -1;
    int component = -1;
};

// The state of compiling one document: where in it we are (for messages) and how references resolve.
class CompileContext {
public:
    explicit CompileContext(std::string path) : path_(std::move(path)) {}
    virtual ~CompileContext() = default;
    CompileContext(const CompileContext&) = delete;
    CompileContext& operator=(const CompileContext&) = delete;

    const std::string& path() const { return path_; }

    void PushKey(std::string_view key);
    void PushIndex(size_t index);
    void Pop();
    // The field being compiled, as "children[0].components[1].fields.color".
    std::string Location() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    // Resolves a reference to an object (by path inside the template) and, for a component reference, to the
    // first of its template components (of type componentType when one is named) for which accepts holds.
    virtual ReferenceTarget ResolveReference(const std::string& objectPath, const std::string& componentType,
                                             ReferenceKind kind,
                                             const std::function<bool(const TypeDef&)>& accepts);

    // Scoped PushKey/PushIndex.
    class Scope {
    public:
        Scope(CompileContext& cx, std::string_view key) : cx_(cx) { cx_.PushKey(key); }
        Scope(CompileContext& cx, size_t index) : cx_(cx) { cx_.PushIndex(index); }
        ~Scope() { cx_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CompileContext& cx_;
    };

protected:
    // For compilers that come back to a field later: where it was, and going back there.
    std::vector<std::string> SaveLocation() const { return segments_; }
    void RestoreLocation(std::vector<std::string> segments) { segments_ = std::move(segments); }

private:
    std::string path_;
    std::vector<std::string> segments_;
};

// One serialisable field of a registered type.
struct FieldDef {
    std::string name;
    std::function<Applier(const TemplateValue& value, CompileContext& cx)> compile;
};

// A registered type: a component that templates can add by name, or a struct used inside fields and data
// assets.
struct TypeDef {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldDef> fields;

    // Components only.
    bool isComponent = false;
    std::function<Component*(GameObject&)> add;
    // The component as a pointer to its own class, which is what field appliers write through.
    std::function<void*(Component*)> self;
    // Throws a null pointer of the registered class: a catch clause for T* then tells whether the class is
    // a T, without making an instance.
    void (*throwPointer)() = nullptr;

    const FieldDef* FindField(std::string_view fieldName) const;
    std::string FieldNames() const;
};

} // namespace engine

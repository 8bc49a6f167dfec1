#pragma once
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/template/FieldCodec.h"
#include "engine/template/TypeDef.h"

namespace engine {

template <typename C> class TypeBuilder;

// Types that describe their serialisable fields in a static member
//     static void Reflect(engine::TypeBuilder<Foo>& t) { t.Field("speed", &Foo::speed); ... }
// which, being a member, may name private fields.
template <typename T>
concept Reflectable = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

// Every type that templates and data assets can name: components by their registered type name, structs by
// their C++ type. The engine's own components are registered when the registry is first used.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    const TypeDef* FindComponent(const std::string& name) const;
    const TypeDef* FindType(std::type_index type) const;
    std::string ComponentNames() const;

    // Declares a type; declaring the same type twice returns the first declaration. A component name already
    // taken by another type is a programming error.
    TypeDef& Declare(std::type_index type, const std::string& name, bool isComponent);

private:
    TypeRegistry() = default;
    std::unordered_map<std::type_index, std::unique_ptr<TypeDef>> types_;
    std::map<std::string, TypeDef*> components_;
};

// The readable name of a C++ type, for messages ("engine::SpriteRenderer").
std::string ReadableTypeName(const std::type_info& type);
std::string ReadableTypeName(std::type_index type);

template <typename C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeDef& def) : def_(def) {}

    // A field stored in a member of C (or of one of its bases).
    template <typename V, typename B> TypeBuilder& Field(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the field must belong to the type or one of its bases");
        FieldDef field;
        field.name = std::move(name);
        field.compile = [member](const TemplateValue& value, CompileContext& cx) -> Applier {
            Applier write = FieldCodec<V>::Compile(value, cx);
            return [member, write = std::move(write)](void* target, const BindScope& s) {
                write(&(static_cast<C*>(target)->*member), s);
            };
        };
        def_.fields.push_back(std::move(field));
        return *this;
    }

    // The fields of a base class, declared by the base's own Reflect.
    template <typename B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C> && Reflectable<B>);
        TypeBuilder<B> builder(baseScratch_);
        B::Reflect(builder);
        for (auto& f : baseScratch_.fields) {
            FieldDef field;
            field.name = f.name;
            field.compile = [compile = f.compile](const TemplateValue& value, CompileContext& cx) -> Applier {
                Applier write = compile(value, cx);
                return [write = std::move(write)](void* target, const BindScope& s) {
                    write(static_cast<B*>(static_cast<C*>(target)), s);
                };
            };
            def_.fields.push_back(std::move(field));
        }
        baseScratch_.fields.clear();
        return *this;
    }

private:
    TypeDef& def_;
    TypeDef baseScratch_;
};

// Registers component type C under a type name, with the fields its Reflect declares (if it has one).
template <typename C> const TypeDef& RegisterComponent(const std::string& name, TypeRegistry& registry) {
    static_assert(std::is_base_of_v<Component, C> && std::is_default_constructible_v<C>);
    TypeDef& def = registry.Declare(typeid(C), name, true);
    if (!def.add) {
        def.add = [](GameObject& go) -> Component* { return go.AddComponent<C>(); };
        def.self = [](Component* c) -> void* { return static_cast<C*>(c); };
        def.throwPointer = [] { throw static_cast<C*>(nullptr); };
        if constexpr (Reflectable<C>) {
            TypeBuilder<C> builder(def);
            C::Reflect(builder);
        }
    }
    return def;
}
template <typename C> const TypeDef& RegisterComponent(const std::string& name) {
    return RegisterComponent<C>(name, TypeRegistry::Instance());
}

// The declaration of struct S, made from its Reflect the first time it is needed.
template <Reflectable S> const TypeDef& StructType() {
    TypeRegistry& registry = TypeRegistry::Instance();
    if (const TypeDef* known = registry.FindType(typeid(S)))
        return *known;
    TypeDef& def = registry.Declare(typeid(S), ReadableTypeName(typeid(S)), false);
    TypeBuilder<S> builder(def);
    S::Reflect(builder);
    return def;
}

namespace detail {
// The appliers for the members of a JSON object, checked against the type's fields (unknown names are
// errors; absent fields keep their values).
std::vector<Applier> CompileFields(const TypeDef& def, const TemplateValue& fields, CompileContext& cx);
} // namespace detail

template <Reflectable S>
requires(!std::is_base_of_v<Component, S>) struct FieldCodec<S> {
    static Applier Compile(const TemplateValue& v, CompileContext& cx) {
        auto fields = detail::CompileFields(StructType<S>(), v, cx);
        return [fields = std::move(fields)](void* target, const BindScope& s) {
            for (const auto& f : fields)
                f(target, s);
        };
    }
};

} // namespace engine

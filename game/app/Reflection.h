#pragma once
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/app/IReflection.h"
#include "game/app/ReflectionData.h"

namespace Tessel::Bind {

template <typename T>
concept SelfDeclaring = requires(TypeDeclaration<T>& declaration) {
    T::Reflect(declaration);
};

// The registry's stand-in for language reflection. Types declare their constructors and injectable fields
// once (process-wide); each Reflection keeps its own cache of the declarations it has looked at.
class Reflection : public IReflection {
public:
    BoundObject GetInstance(std::type_index t, std::vector<std::any> args) override;
    std::vector<FieldInfo> GetFieldByAttribute(std::type_index objType) override;
    const ReflectionData& ReflectionType(std::type_index type) override;

    // Whether this cache already holds the declaration of type.
    bool IsCached(std::type_index type) const { return type2Data.count(type) != 0; }

    // Adds constructors and fields to T's declaration.
    template <typename T> static TypeDeclaration<T> Declare() {
        return TypeDeclaration<T>(Declaration(typeid(T)));
    }

    // Gives T its declaration the first time the registry meets it: its own Reflect when it has one, else its
    // default constructor when it has one (as every type lists the constructors it really has).
    template <typename T> static void EnsureDeclared() {
        if constexpr (std::is_class_v<T>) {
            if (IsDeclared(typeid(T)))
                return;
            auto declaration = Declare<T>();
            if constexpr (SelfDeclaring<T>)
                T::Reflect(declaration);
            else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                declaration.template Constructor<>();
        }
    }

    static bool IsDeclared(std::type_index type);
    // The class name without namespaces, as the registry's messages name a type ("Binder" for
    // Tessel::Bind::Binder).
    static std::string SimpleName(std::type_index type);

private:
    static ReflectionData& Declaration(std::type_index type);

    std::unordered_map<std::type_index, std::shared_ptr<const ReflectionData>> type2Data;
};

} // namespace Tessel::Bind

#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/app/BoundObject.h"
#include "game/app/InjectAttribute.h"

namespace Tessel::Bind {

// One constructor a type declared: its parameter types in order and how to call it with matching arguments.
struct ConstructorInfo {
    std::vector<std::type_index> parameters;
    std::function<BoundObject(std::vector<std::any>&)> invoke;
};

// One field a type declared: its name, the type it holds (std::shared_ptr<type>), whether it is marked for
// injection and how to assign it.
struct FieldInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<InjectAttribute> inject;
    std::function<void(void* object, const BoundObject& value)> assign;
};

// What the registry knows of a type: its constructors and fields, in the order they were declared.
struct ReflectionData {
    std::vector<ConstructorInfo> constructors;
    std::vector<FieldInfo> fields;
};

// Declares the constructors and fields of T. A type usually declares itself in a static member
//     static void Reflect(Tessel::Bind::TypeDeclaration<Foo>& t);
// which the registry calls the first time it meets the type; there, a factory given to Constructor can call
// non-public constructors and Field can name non-public members.
template <typename T> class TypeDeclaration {
public:
    explicit TypeDeclaration(ReflectionData& data) : data(data) {}

    // A constructor taking exactly Args, called as new T(args...).
    template <typename... Args> TypeDeclaration& Constructor() {
        return Constructor<Args...>([](Args... args) { return std::make_shared<T>(std::move(args)...); });
    }

    // A constructor taking exactly Args, called through make (which returns a std::shared_ptr<T>).
    template <typename... Args, typename F> TypeDeclaration& Constructor(F make) {
        static_assert((!std::is_reference_v<Args> && ...),
                      "constructor parameters are declared as plain types");
        ConstructorInfo info;
        info.parameters = {std::type_index(typeid(Args))...};
        info.invoke = [make = std::move(make)](std::vector<std::any>& args) {
            return Call<Args...>(make, args, std::index_sequence_for<Args...>{});
        };
        data.constructors.push_back(std::move(info));
        return *this;
    }

    // A field holding a std::shared_ptr<U>; with an InjectAttribute, Binder::InjectObj fills it.
    template <typename U, typename C>
    TypeDeclaration& Field(std::string name, std::shared_ptr<U> C::*member,
                           std::optional<InjectAttribute> inject = std::nullopt) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the declared type");
        FieldInfo info;
        info.name = std::move(name);
        info.type = typeid(U);
        info.inject = std::move(inject);
        info.assign = [member](void* object, const BoundObject& value) {
            static_cast<T*>(object)->*member = value.template As<U>();
        };
        data.fields.push_back(std::move(info));
        return *this;
    }

private:
    template <typename... Args, typename F, size_t... I>
    static BoundObject Call(const F& make, std::vector<std::any>& args, std::index_sequence<I...>) {
        return BoundObject(std::shared_ptr<T>(make(std::move(*std::any_cast<Args>(&args[I]))...)));
    }

    ReflectionData& data;
};

} // namespace Tessel::Bind

#pragma once
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/app/Binding.h"
#include "game/app/BoundObject.h"
#include "game/app/InjectAttribute.h"
#include "game/app/Reflection.h"

namespace Tessel::Bind {

// The process-wide service registry, keyed by type. The launcher binds one ready instance per data table and
// the tables find themselves through GetInstance<T>().
class Binder {
public:
    // Nested resolutions (constructors resolving further services) beyond this count are taken for a cycle.
    static constexpr int LOCK_MAX_COUNT = 100;

    // The binding of T, made empty on first use. The reference stays valid until T is unbound.
    template <typename T> static Binding& Bind() {
        Reflection::EnsureDeclared<T>();
        return Bind(std::type_index(typeid(T)));
    }
    static Binding& Bind(std::type_index k);

    // The binding of T, or nullptr.
    template <typename T> static Binding* GetBind() { return GetBind(std::type_index(typeid(T))); }
    static Binding* GetBind(std::type_index k);

    // Forgets every name of T; name is not used (kept for symmetry with Binding::UnBind).
    template <typename T> static void UnBind(const std::string& name = "") {
        UnBind(std::type_index(typeid(T)), name);
    }
    static void UnBind(std::type_index k, const std::string& name = "");

    // Resolves k under name (NONE_NAME when empty) with constructor arguments pars; nothing when unbound.
    static BoundObject GetInstance(std::type_index k, const std::string& name = "",
                                   std::vector<std::any> pars = {});

    // As above, typed: nothing stays nullptr; an object that is not a T throws std::bad_cast.
    template <typename T>
    static std::shared_ptr<T> GetInstance(const std::string& name = "", std::vector<std::any> pars = {}) {
        return GetInstance(std::type_index(typeid(T)), name, std::move(pars)).template As<T>();
    }
    template <typename T, typename E>
    requires std::is_enum_v<E>
    static std::shared_ptr<T> GetInstance(E name, std::vector<std::any> pars = {}) {
        return GetInstance<T>(EnumName(name), std::move(pars));
    }

    // Fills the fields of obj's run-time type that carry InjectAttribute, each with its type resolved under
    // the attribute's name (an unbound one is set to nullptr).
    template <typename T> static void InjectObj(T& obj) {
        Reflection::EnsureDeclared<T>();
        if constexpr (std::is_polymorphic_v<T>)
            InjectObj(dynamic_cast<void*>(&obj), std::type_index(typeid(obj)));
        else
            InjectObj(static_cast<void*>(&obj), std::type_index(typeid(T)));
    }
    template <typename T> static void InjectObj(const std::shared_ptr<T>& obj) {
        if (obj)
            InjectObj(*obj);
    }
    static void InjectObj(void* obj, std::type_index runtimeType);

    // Reads ahead the declarations of every bound type, in registry order.
    static void ReflectionAll();

    // The nesting counter of resolutions in progress (0 when none is running).
    static int LockCount();
};

} // namespace Tessel::Bind

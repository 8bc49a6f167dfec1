#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "game/app/BoundObject.h"
#include "game/app/InjectAttribute.h"
#include "game/app/Reflection.h"

namespace Tessel::Bind {

// The registry entry of one type: under each name either a ready object or a type built on resolution.
// Calls chain: Binder::Bind<Table>().To(table).ToSingle(Binding::NONE_NAME).
class Binding {
public:
    // The name used when a caller gives none (an empty name).
    static inline const std::string NONE_NAME = "NONE_NAME";

    explicit Binding(std::type_index k) : m_TypeK(k) {}

    // Stores type T under NONE_NAME; each resolution builds a new T unless the name is single.
    template <typename T> Binding& To() {
        Reflection::EnsureDeclared<T>();
        return To(std::type_index(typeid(T)));
    }
    Binding& To(std::type_index type);
    // Stores a ready object under NONE_NAME; every resolution returns it.
    template <typename T> Binding& To(std::shared_ptr<T> val) { return To(BoundObject(std::move(val))); }
    Binding& To(BoundObject val);

    // Moves what NONE_NAME holds to name, or stores the binding's own type there when NONE_NAME is empty.
    // NONE_NAME keeps its single flag. A name that already holds a value throws InjectException.
    Binding& ToName(const std::string& name);
    template <typename E>
    requires std::is_enum_v<E> Binding& ToName(E name) { return ToName(EnumName(name)); }
    // The first instance built under name is kept and returned from then on.
    Binding& ToSingle(const std::string& name);
    // Every name behaves as single; the per-name flags are dropped.
    Binding& ToSingleForAll();

    void UnBind(const std::string& name);
    void UnBindAll();

    // The object under name (NONE_NAME when empty), built with pars when a type is stored; nothing when the
    // name holds nothing.
    BoundObject GetInstance(const std::string& name, std::vector<std::any> pars = {});
    template <typename E>
    requires std::is_enum_v<E> BoundObject GetInstance(E name, std::vector<std::any> pars = {}) {
        return GetInstance(EnumName(name), std::move(pars));
    }

    // Reads the declarations of every stored type ahead of the first resolution.
    void ReflectionAll();

    std::type_index TypeK() const { return m_TypeK; }
    bool IsSingle(const std::string& name) const;

private:
    using Value = std::variant<BoundObject, std::type_index>;

    static const std::string& Key(const std::string& name) { return name.empty() ? NONE_NAME : name; }

    std::type_index m_TypeK;
    Reflection reflection;
    std::map<std::string, Value> _dicName2Obj;
    std::map<std::string, bool> _dicName2Single;
    bool _allSingle = false;
};

} // namespace Tessel::Bind

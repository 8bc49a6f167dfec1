/*
 * Stores what one bound type resolves to under each name and produces the objects on request. To
 * fills the unnamed slot and ToName moves that value to a name, so the two are chained in this
 * order. Single flags live in a map of their own, apart from the values. GetInstance returns a
 * stored object as it is or builds one from a stored type, and for a single name writes the result
 * over the type.
 */
#include "game/app/Binding.h"

#include "game/app/InjectException.h"

namespace Tessel::Bind {

Binding& Binding::To(std::type_index type) {
    // Replaces whatever the unnamed slot held, whereas ToName refuses a name already in use.
    _dicName2Obj.insert_or_assign(NONE_NAME, Value(type));
    return *this;
}

Binding& Binding::To(BoundObject val) {
    _dicName2Obj.insert_or_assign(NONE_NAME, Value(std::move(val)));
    return *this;
}

Binding& Binding::ToName(const std::string& name) {
    const std::string& key = Key(name);
    const auto none = _dicName2Obj.find(NONE_NAME);
    if (key == NONE_NAME) {
        // Moving the unnamed value onto itself changes nothing.
        if (none == _dicName2Obj.end())
            _dicName2Obj.emplace(NONE_NAME, Value(m_TypeK));
        return *this;
    }
    // Checked before anything moves, so a refused name loses nothing.
    if (_dicName2Obj.count(key) != 0)
        throw InjectException("名称已经绑定：" + key + " Type：" + Reflection::SimpleName(m_TypeK));
    if (none != _dicName2Obj.end()) {
        // The single flag does not travel with the value: after ToName("a"), it takes
        // ToSingle("a") to make that name single.
        Value value = std::move(none->second);
        _dicName2Obj.erase(none);
        _dicName2Obj.emplace(key, std::move(value));
    } else {
        _dicName2Obj.emplace(key, Value(m_TypeK));
    }
    return *this;
}

Binding& Binding::ToSingle(const std::string& name) {
    if (!_allSingle)
        _dicName2Single[Key(name)] = true;
    return *this;
}

Binding& Binding::ToSingleForAll() {
    _allSingle = true;
    _dicName2Single.clear();
    return *this;
}

void Binding::UnBind(const std::string& name) {
    const std::string& key = Key(name);
    _dicName2Obj.erase(key);
    _dicName2Single.erase(key);
}

// _allSingle is left as it was, so names bound later on this object still count as single after
// ToSingleForAll.
void Binding::UnBindAll() {
    _dicName2Obj.clear();
    _dicName2Single.clear();
}

bool Binding::IsSingle(const std::string& name) const {
    if (_allSingle)
        return true;
    const auto flag = _dicName2Single.find(Key(name));
    return flag != _dicName2Single.end() && flag->second;
}

BoundObject Binding::GetInstance(const std::string& name, std::vector<std::any> pars) {
    // A copy, so the key stays valid for the second lookup whatever the constructor does
    // meanwhile.
    const std::string key = Key(name);
    const auto found = _dicName2Obj.find(key);
    if (found == _dicName2Obj.end())
        return nullptr;
    if (const auto* object = std::get_if<BoundObject>(&found->second))
        return *object;
    const std::type_index type = std::get<std::type_index>(found->second);
    BoundObject instance = reflection.GetInstance(type, std::move(pars));
    if (IsSingle(key)) {
        // Looked up again: the constructor may have changed this binding while it ran. A single name keeps
        // the first instance that finished, and hands that one to everyone.
        const auto again = _dicName2Obj.find(key);
        if (again != _dicName2Obj.end()) {
            if (const auto* kept = std::get_if<BoundObject>(&again->second))
                return *kept;
            // If the constructor rebound the name to another type, that binding stands and this
            // instance goes to its caller without being kept.
            if (std::get<std::type_index>(again->second) == type)
                again->second = instance;
        }
    }
    return instance;
}

void Binding::ReflectionAll() {
    for (const auto& [name, value] : _dicName2Obj) {
        if (const auto* type = std::get_if<std::type_index>(&value); type && !reflection.IsCached(*type))
            reflection.ReflectionType(*type);
    }
}

} // namespace Tessel::Bind

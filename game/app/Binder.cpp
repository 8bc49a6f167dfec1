#include "game/app/Binder.h"

#include <unordered_map>
#include <utility>

#include "game/app/InjectException.h"

namespace Tessel::Bind {

namespace {

struct Registry {
    // Shared so a binding stays alive while one of its constructors unbinds it.
    std::unordered_map<std::type_index, std::shared_ptr<Binding>> _dic;
    std::vector<std::type_index> order; // registry order, for ReflectionAll
    Reflection reflection;
    int lockCount = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Sets the counter back to zero when a resolution ends, also when it ends in an error: a failed
// constructor must not leave the counter raised for every later resolution.
struct LockReset {
    int& count;
    ~LockReset() { count = 0; }
};

} // namespace

Binding& Binder::Bind(std::type_index k) {
    auto& registry = TheRegistry();
    auto& slot = registry._dic[k];
    if (!slot) {
        slot = std::make_shared<Binding>(k);
        registry.order.push_back(k);
    }
    return *slot;
}

Binding* Binder::GetBind(std::type_index k) {
    auto& dic = TheRegistry()._dic;
    const auto found = dic.find(k);
    return found == dic.end() ? nullptr : found->second.get();
}

void Binder::UnBind(std::type_index k, const std::string& /*name*/) {
    auto& registry = TheRegistry();
    const auto found = registry._dic.find(k);
    if (found == registry._dic.end())
        return;
    found->second->UnBindAll();
    registry._dic.erase(found);
    std::erase(registry.order, k);
}

BoundObject Binder::GetInstance(std::type_index k, const std::string& name, std::vector<std::any> pars) {
    auto& registry = TheRegistry();
    if (registry.lockCount >= LOCK_MAX_COUNT) {
        registry.lockCount = 0;
        throw InjectException("注入递归异常，递归出现循环。超出递归最大次数：" +
                              std::to_string(LOCK_MAX_COUNT));
    }
    ++registry.lockCount;
    LockReset reset{registry.lockCount};
    const auto found = registry._dic.find(k);
    if (found == registry._dic.end())
        return nullptr;
    const std::shared_ptr<Binding> binding = found->second;
    return binding->GetInstance(name, std::move(pars));
}

void Binder::InjectObj(void* obj, std::type_index runtimeType) {
    if (!obj)
        return;
    for (const auto& field : TheRegistry().reflection.GetFieldByAttribute(runtimeType))
        field.assign(obj, GetInstance(field.type, field.inject->name));
}

void Binder::ReflectionAll() {
    auto& registry = TheRegistry();
    // A copy: preparing a type may bind further types.
    const auto order = registry.order;
    for (const auto& k : order) {
        if (const auto found = registry._dic.find(k); found != registry._dic.end())
            found->second->ReflectionAll();
    }
}

int Binder::LockCount() {
    return TheRegistry().lockCount;
}

} // namespace Tessel::Bind

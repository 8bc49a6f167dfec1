#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "game/app/TypeName.h"

// Named resources a unit or health bar switches between by state (its side's material, its bar's
// sprites), listed on the object's template.
class StateResRef : public engine::Behaviour {
public:
    struct Data {
        std::string name;
        std::shared_ptr<engine::Object> obj;

        template <typename Builder> static void Reflect(Builder& t) {
            t.Field("name", &Data::name).Field("obj", &Data::obj);
        }
    };

    const std::string& StateTag() const { return stateTag; }

    // The resource under name n when it is a T; nothing when the name is missing, and nothing plus a logged
    // message when it holds something else.
    template <typename T> std::shared_ptr<T> Get(const std::string& n) {
        std::shared_ptr<engine::Object> obj = Find(n);
        if (!obj)
            return nullptr;
        if (auto t = std::dynamic_pointer_cast<T>(obj))
            return t;
        engine::Log::Error("StateResRef Get 类型错误，想要" + SimpleTypeName<T>() + ",拿到的却是" +
                           SimpleNameOf(*obj));
        return nullptr;
    }

    std::string stateTag;
    std::vector<Data> datas;

    template <typename Builder> static void Reflect(Builder& t) {
        t.Field("stateTag", &StateResRef::stateTag).Field("datas", &StateResRef::datas);
    }

private:
    std::shared_ptr<engine::Object> Find(const std::string& n);
    static std::string SimpleNameOf(const engine::Object& obj);

    // Built from datas on first use; a later entry with the same name replaces an earlier one.
    std::unordered_map<std::string, std::shared_ptr<engine::Object>> map_;
    bool built_ = false;
};

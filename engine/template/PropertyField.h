#pragma once
#include <string>
#include <utility>

#include "engine/template/FieldCodec.h"
#include "engine/template/TypeDef.h"

namespace engine {

// A template field written through a component's getter and setter instead of a member, for engine types
// whose state sits behind setters (colliders refresh their cached volume when a setter runs). The value is
// read, the template's value written over it, and the result handed to the setter.
template <typename C, typename V, typename Get, typename Set>
void AddPropertyField(TypeDef& def, std::string name, Get get, Set set) {
    FieldDef field;
    field.name = std::move(name);
    field.compile = [get, set](const TemplateValue& value, CompileContext& cx) -> Applier {
        Applier write = FieldCodec<V>::Compile(value, cx);
        return [get, set, write = std::move(write)](void* target, const BindScope& scope) {
            C& c = *static_cast<C*>(target);
            V v = get(c);
            write(&v, scope);
            set(c, v);
        };
    };
    def.fields.push_back(std::move(field));
}

} // namespace engine

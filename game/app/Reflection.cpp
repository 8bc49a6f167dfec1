#include "game/app/Reflection.h"

#include "engine/template/TypeRegistry.h"

#include "game/app/InjectException.h"

namespace Tessel::Bind {

namespace {

using Declarations = std::unordered_map<std::type_index, std::shared_ptr<ReflectionData>>;

Declarations& AllDeclarations() {
    static Declarations declarations;
    return declarations;
}

bool Matches(const ConstructorInfo& constructor, const std::vector<std::any>& args) {
    if (constructor.parameters.size() != args.size())
        return false;
    for (size_t i = 0; i < args.size(); ++i) {
        // An empty argument has no run-time type, so it matches no parameter.
        if (!args[i].has_value() || std::type_index(args[i].type()) != constructor.parameters[i])
            return false;
    }
    return true;
}

} // namespace

ReflectionData& Reflection::Declaration(std::type_index type) {
    auto& slot = AllDeclarations()[type];
    if (!slot)
        slot = std::make_shared<ReflectionData>();
    return *slot;
}

bool Reflection::IsDeclared(std::type_index type) {
    return AllDeclarations().count(type) != 0;
}

std::string Reflection::SimpleName(std::type_index type) {
    std::string full = engine::ReadableTypeName(type);
    // Drop template arguments, then every enclosing namespace or class.
    if (const auto angle = full.find('<'); angle != std::string::npos)
        full.erase(angle);
    if (const auto colon = full.rfind("::"); colon != std::string::npos)
        full.erase(0, colon + 2);
    return full;
}

const ReflectionData& Reflection::ReflectionType(std::type_index type) {
    if (const auto found = type2Data.find(type); found != type2Data.end())
        return *found->second;
    const auto& declarations = AllDeclarations();
    const auto declared = declarations.find(type);
    if (declared == declarations.end()) {
        // Not cached: the type may still be declared later.
        static const ReflectionData nothing;
        return nothing;
    }
    // The cache shares the declaration, so constructors declared later are still seen.
    type2Data.emplace(type, declared->second);
    return *declared->second;
}

BoundObject Reflection::GetInstance(std::type_index t, std::vector<std::any> args) {
    const ReflectionData& data = ReflectionType(t);
    for (const auto& constructor : data.constructors) {
        if (Matches(constructor, args)) {
            // A copy: the constructor may declare more of its type while it runs.
            const auto invoke = constructor.invoke;
            return invoke(args);
        }
    }
    throw InjectException("没有找到与参数匹配的构造函数 Type：" + SimpleName(t));
}

std::vector<FieldInfo> Reflection::GetFieldByAttribute(std::type_index objType) {
    std::vector<FieldInfo> marked;
    for (const auto& field : ReflectionType(objType).fields) {
        if (field.inject)
            marked.push_back(field);
    }
    return marked;
}

} // namespace Tessel::Bind

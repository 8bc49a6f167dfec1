#pragma once
#include <any>
#include <typeindex>
#include <vector>

#include "game/app/BoundObject.h"
#include "game/app/ReflectionData.h"

namespace Tessel::Bind {

class IReflection {
public:
    virtual ~IReflection() = default;

    // A new instance of t made by the first declared constructor whose parameter types are exactly the
    // run-time types of args; InjectException when there is none.
    virtual BoundObject GetInstance(std::type_index t, std::vector<std::any> args) = 0;
    // The fields of the run-time type objType marked with InjectAttribute, in declaration order.
    virtual std::vector<FieldInfo> GetFieldByAttribute(std::type_index objType) = 0;
    // The type's declared constructors and fields, cached from the first call on.
    virtual const ReflectionData& ReflectionType(std::type_index type) = 0;
};

} // namespace Tessel::Bind

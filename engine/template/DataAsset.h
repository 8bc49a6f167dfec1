#pragma once
#include <string>

#include "engine/template/TypeRegistry.h"

namespace engine {

enum class DataAssetStatus { Loaded, Missing, Malformed };

// Fills target from the data asset at a resource path: a JSON object of the type's registered fields by
// name. Fields the asset leaves out keep their values. A malformed asset changes nothing; its path and
// offending field are logged and, when error is given, written there.
DataAssetStatus LoadDataAsset(const std::string& path, const TypeDef& type, void* target,
                              std::string* error = nullptr);

template <Reflectable T>
DataAssetStatus LoadDataAsset(const std::string& path, T& target, std::string* error = nullptr) {
    return LoadDataAsset(path, StructType<T>(), &target, error);
}

} // namespace engine

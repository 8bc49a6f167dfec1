/*
 * Loads a JSON asset into a reflected object in two phases: the whole document is parsed and
 * compiled into appliers, and only then is the target written. Any failure returns through one
 * reporting helper before the target is touched.
 */
#include "engine/template/DataAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentFault.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace engine {

DataAssetStatus LoadDataAsset(const std::string& path, const TypeDef& type, void* target,
                              std::string* error) {
    auto report = [&](DataAssetStatus status, const std::string& message) {
        if (error)
            *error = message;
        if (status == DataAssetStatus::Missing) {
            Log::Warn(message);
        } else {
            // The fault report takes the path separately, so a leading "path: " is cut from the
            // detail; the caller's error string keeps the full message.
            std::string detail = message;
            if (detail.starts_with(path + ": "))
                detail.erase(0, path.size() + 2);
            ContentFault::Report(path, detail);
        }
        return status;
    };
    auto text = Resources::LoadText(path);
    if (!text)
        return report(DataAssetStatus::Missing, TemplateError::Format(path, "", "no such data asset"));
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(*text);
    } catch (const nlohmann::ordered_json::exception& e) { // a syntax error, or a number too large
        return report(DataAssetStatus::Malformed,
                      TemplateError::Format(path, "", std::string("not valid JSON: ") + e.what()));
    }
    // Compiling all fields first means a bad last field cannot leave earlier ones already applied.
    std::vector<Applier> fields;
    try {
        CompileContext cx(path);
        fields = detail::CompileFields(type, TemplateValue(&doc), cx);
    } catch (const TemplateError& e) {
        return report(DataAssetStatus::Malformed, e.what());
    }
    BindScope none;
    for (const auto& f : fields)
        f(target, none);
    // Clears any message left from an earlier load.
    if (error)
        error->clear();
    return DataAssetStatus::Loaded;
}

} // namespace engine

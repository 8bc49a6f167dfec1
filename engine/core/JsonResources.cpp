/*
 * Turns resource text into JSON values: a direct load and a finished background request share one
 * parser, so missing text and bad syntax end the same way for both.
 */
#include "engine/core/JsonResources.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
std::optional<nlohmann::json> Parse(const std::string& path, const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) { // a syntax error, or a number too large
        Log::Error("resource " + path + " is not valid JSON: " + e.what());
        return std::nullopt;
    }
}
} // namespace

std::optional<nlohmann::json> JsonResources::Load(const std::string& path) {
    return Parse(path, Resources::LoadText(path));
}

std::optional<nlohmann::json> JsonResources::From(const ResourceRequest& request) {
    // A pending request gives nothing and logs nothing, just like a missing resource.
    if (!request.isDone())
        return std::nullopt;
    return Parse(request.path(), request.text());
}

} // namespace engine

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/net/WebRequest.h"
#include "game/net/HttpMethod.h"

// One section of a multipart form body.
using MultipartFormSection = engine::WebFormSection;

// Collects the parts of one API request and turns them into its URL.
//
// Query keys and values and the characters of path segments that have a meaning in a URL ("?", "#",
// "%", spaces, controls, non-ASCII bytes) are percent-encoded, so a value can never add parameters or cut
// the URL short; letters, digits, "-._~" and, in segments, "/" stay as written.
class HttpClientBuilder {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Base URL from the deployment settings.
    HttpClientBuilder();
    explicit HttpClientBuilder(std::string baseUrl);

    HttpClientBuilder& Path(std::string path);
    // A key that is already present throws std::invalid_argument.
    template <typename T> HttpClientBuilder& Param(const std::string& key, const T& value) {
        return AddParam(key, ValueText(value));
    }
    // A field that is already present throws std::invalid_argument.
    template <typename T> HttpClientBuilder& Header(const std::string& field, const T& value) {
        return AddHeader(field, ValueText(value));
    }
    HttpClientBuilder& Body(std::string body);
    HttpClientBuilder& Bytes(std::string bytes);
    HttpClientBuilder& MultiPartBody(MultipartFormSection section);
    HttpClientBuilder& Method(HttpMethod method);
    HttpClientBuilder& ContentType(std::string contentType);

    // The URL: base, "/" and each segment, then the query in insertion order. With isIgnoreVid the "vid"
    // parameter is left out (the name the response cache knows the request by).
    std::string Build(bool isIgnoreVid) const;

    std::string baseUrl;
    std::vector<std::string> paths;
    Entries parameters;
    Entries headers;
    std::optional<std::string> body;
    std::vector<MultipartFormSection> multiPartBodyData;
    std::optional<std::string> uploadBytes;
    HttpMethod httpMethod = HttpMethod::Get;
    std::string contentType = "application/json";

    // The text form of a value: texts as they are, numbers in decimal, flags "True"/"False".
    static std::string ValueText(std::string_view v) { return std::string(v); }
    static std::string ValueText(const char* v) { return v ? std::string(v) : std::string(); }
    static std::string ValueText(const std::string& v) { return v; }
    static std::string ValueText(bool v) { return v ? "True" : "False"; }
    template <typename T>
    requires std::is_arithmetic_v<T>
    static std::string ValueText(T v) {
        return NumberText(
            static_cast<std::conditional_t<std::is_floating_point_v<T>, double,
                                           std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>>(v));
    }

    static std::string EncodeQuery(std::string_view text);
    static std::string EncodeSegment(std::string_view text);

private:
    HttpClientBuilder& AddParam(const std::string& key, std::string value);
    HttpClientBuilder& AddHeader(const std::string& field, std::string value);
    static std::string NumberText(int64_t v) { return std::to_string(v); }
    static std::string NumberText(uint64_t v) { return std::to_string(v); }
    static std::string NumberText(double v);
};

/*
 * Gathers request parts through chained setters and renders them as a URL. Text stays raw in the
 * fields and is percent-encoded only in Build, so callers pass unencoded values. Body, form
 * sections and upload bytes are merely stored; HttpClient picks among them by method.
 */
#include "game/net/HttpClientBuilder.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/prefs/Settings.h"

namespace {

// Explicit ASCII ranges keep the result independent of the locale, unlike std::isalnum.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte: a space (0x20) becomes "%20", and a two-byte UTF-8 character such as C3 A9
// becomes "%C3%A9". Characters listed in keep pass unchanged.
std::string Encode(std::string_view text, std::string_view keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the unsigned conversion a byte above 0x7F could be negative and index outside
        // the hex digits.
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c) || keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Contains(const HttpClientBuilder::Entries& entries, const std::string& key) {
    for (const auto& e : entries)
        if (e.first == key)
            return true;
    return false;
}

} // namespace

HttpClientBuilder::HttpClientBuilder() : baseUrl(engine::Settings::apiBaseUrl()) {}

HttpClientBuilder::HttpClientBuilder(std::string baseUrl) : baseUrl(std::move(baseUrl)) {}

HttpClientBuilder& HttpClientBuilder::Path(std::string path) {
    paths.push_back(std::move(path));
    return *this;
}

HttpClientBuilder& HttpClientBuilder::AddParam(const std::string& key, std::string value) {
    // Refusing duplicates means each key has one value, so the order of calls never decides which
    // value wins.
    if (Contains(parameters, key))
        throw std::invalid_argument("duplicate query parameter: " + key);
    parameters.emplace_back(key, std::move(value));
    return *this;
}

HttpClientBuilder& HttpClientBuilder::AddHeader(const std::string& field, std::string value) {
    if (Contains(headers, field))
        throw std::invalid_argument("duplicate request header: " + field);
    headers.emplace_back(field, std::move(value));
    return *this;
}

HttpClientBuilder& HttpClientBuilder::Body(std::string text) {
    body = std::move(text);
    return *this;
}

HttpClientBuilder& HttpClientBuilder::Bytes(std::string bytes) {
    uploadBytes = std::move(bytes);
    return *this;
}

HttpClientBuilder& HttpClientBuilder::MultiPartBody(MultipartFormSection section) {
    multiPartBodyData.push_back(std::move(section));
    return *this;
}

HttpClientBuilder& HttpClientBuilder::Method(HttpMethod method) {
    httpMethod = method;
    return *this;
}

HttpClientBuilder& HttpClientBuilder::ContentType(std::string type) {
    contentType = std::move(type);
    return *this;
}

std::string HttpClientBuilder::Build(bool isIgnoreVid) const {
    std::string url = baseUrl;
    for (const auto& p : paths)
        url += "/" + EncodeSegment(p);
    if (!parameters.empty()) {
        url += "?";
        bool first = true;
        for (const auto& [key, value] : parameters) {
            // Skipping leaves first untouched, so vid=7 followed by a=1 gives "?a=1" with no stray
            // "&".
            if (isIgnoreVid && key == "vid")
                continue;
            if (!first)
                url += "&";
            first = false;
            url += EncodeQuery(key) + "=" + EncodeQuery(value);
        }
    }
    return url;
}

std::string HttpClientBuilder::EncodeQuery(std::string_view text) {
    // Nothing extra is kept: "a&b=c" becomes "a%26b%3Dc" and stays a single value.
    return Encode(text, "");
}

std::string HttpClientBuilder::EncodeSegment(std::string_view text) {
    // "/" is kept, so one Path call may hold several segments. "%" is not, so text that is already
    // encoded gets encoded again: "a%20b" becomes "a%2520b".
    return Encode(text, "/:@!$&'()*+,;=");
}

std::string HttpClientBuilder::NumberText(double v) {
    char buf[64];
    // Writes the shortest text that reads back as the same double, with "." in every locale; 0.1
    // gives "0.1". The buffer is far larger than that form needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

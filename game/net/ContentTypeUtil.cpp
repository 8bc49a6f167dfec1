/*
 * Maps a path's extension to an image MIME type through a small fixed table.
 */
#include "game/net/ContentTypeUtil.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

const std::map<std::string, std::string>& ContentTypeUtil::MimeTypes() {
    static const std::map<std::string, std::string> types = {
        {"jpe", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"},
        {"png", "image/png"},
    };
    return types;
}

std::string ContentTypeUtil::GetFileContentType(const std::string& path) {
    if (path.empty())
        return {};
    // Cutting at the last separator keeps a dot in a folder name from counting: "a.b/photo" has no
    // extension.
    size_t slash = path.find_last_of("/\\");
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = last.rfind('.');
    if (dot == std::string::npos)
        return {};
    // "photo." yields an empty extension, which is not in the table and so throws.
    std::string ext = last.substr(dot + 1);
    // The unsigned char parameter matters: std::tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = MimeTypes().find(ext);
    if (it == MimeTypes().end())
        throw std::invalid_argument("unknown file type: \"" + ext + "\"");
    return it->second;
}

#pragma once
#include <map>
#include <string>

// MIME types of the image files the API may upload.
class ContentTypeUtil {
public:
    // Lower-case extension to MIME type.
    static const std::map<std::string, std::string>& MimeTypes();

    // The MIME type of a file path by its extension (any case); empty text for an empty path or a last
    // part without a dot. An extension the table does not know throws std::invalid_argument.
    static std::string GetFileContentType(const std::string& path);
};

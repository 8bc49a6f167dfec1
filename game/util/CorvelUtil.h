#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Encoding and hashing helpers, plus a few list helpers. The widget colour, sprite and sorting helpers join
// this class when the engine's renderers and UI exist.
class CorvelUtil {
public:
    // Standard Base64 (RFC 4648 alphabet, with padding) of the bytes of the text.
    static std::string Base64Encode(std::string_view plainText);
    // Back from Base64. White space is skipped; a text that is not Base64 throws std::invalid_argument
    // with "invalid Base64 text".
    static std::string Base64Decode(std::string_view b64);
    // The same for outside input: false, and `plainText` untouched, when the text is not Base64.
    static bool TryBase64Decode(std::string_view b64, std::string& plainText);

    // MD5 of the bytes of the text as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    static bool IsEditor() { return false; }
    static bool IsIphoneXDevice() { return false; }

    template <typename T> static std::vector<T> Clone(const std::vector<T>& list) { return list; }
    // Items are values here, so a copy of the list is already a deep copy.
    template <typename T> static std::vector<T> DeepClone(const std::vector<T>& list) { return list; }
    template <typename T> static void AddNoContains(std::vector<T>& list, const T& t) {
        if (std::find(list.begin(), list.end(), t) == list.end())
            list.push_back(t);
    }
    // Removes the first equal item, if any.
    template <typename T> static void RemoveContains(std::vector<T>& list, const T& t) {
        auto it = std::find(list.begin(), list.end(), t);
        if (it != list.end())
            list.erase(it);
    }
};

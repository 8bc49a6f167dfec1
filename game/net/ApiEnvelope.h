#pragma once
#include <optional>
#include <string>

// The API server's answer around its data: {"code": ..., "msg": ..., "data": ...}. A code above 0 is the
// server's refusal, told with its "msg".
struct ApiEnvelope {
    int code = 0;
    std::string msg;

    // The envelope of a decoded answer; none when the text is not a JSON object or its code cannot be read
    // (absent or null is 0; a number or a decimal text is taken). The message is read only with a code above
    // 0.
    static std::optional<ApiEnvelope> Parse(const std::string& text);
};

#pragma once

// The request methods the API layer speaks.
enum class HttpMethod { Get = 0, Post = 1, Put = 2 };

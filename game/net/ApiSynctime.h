#pragma once
#include "game/net/BaseAPI.h"

// The server's clock: a GET of "config/tssca", never cached.
class ApiSynctime : public BaseAPI {
public:
    static constexpr const char* PATH = "config/tssca";

    explicit ApiSynctime(engine::GameObject* host);

    // Sends the request; the outcome arrives through the callbacks.
    void Request();
    static HttpClientBuilder MakeRequest();
};

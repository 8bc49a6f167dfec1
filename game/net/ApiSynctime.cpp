/*
 * Sends a GET for one fixed path, with the base class's flags set so the response cache is neither
 * read nor written.
 */
#include "game/net/ApiSynctime.h"

ApiSynctime::ApiSynctime(engine::GameObject* host) : BaseAPI(host) {
    IsSaveCache = false;
    ForceRequest = true;
}

HttpClientBuilder ApiSynctime::MakeRequest() {
    HttpClientBuilder builder;
    builder.Path(PATH).ContentType("application/json").Method(HttpMethod::Get);
    return builder;
}

void ApiSynctime::Request() {
    SendRequest(MakeRequest());
}

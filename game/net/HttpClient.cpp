/*
 * Carries one request from builder to callback. Create attaches the component, the caller sets the
 * callbacks, and Request turns the builder into a web request whose completion lands in Complete.
 * Success and failure both store their result first, then run one callback, then destroy the
 * component, so the getters must be read inside that callback.
 */
#include "game/net/HttpClient.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "game/util/CorvelUtil.h"

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient* HttpClient::Create(engine::GameObject* owner, HttpClientBuilder httpClientBuilder) {
    if (!owner)
        return nullptr;
    auto* client = owner->AddComponent<HttpClient>();
    client->builder_ = std::move(httpClientBuilder);
    return client;
}

void HttpClient::Request() {
    if (isStartRequest_)
        return;
    isStartRequest_ = true;

    const HttpMethod method = builder_.httpMethod;
    engine::WebMethod webMethod = engine::WebMethod::Get;
    if (method == HttpMethod::Put)
        webMethod = engine::WebMethod::Put;
    else if (method == HttpMethod::Post)
        webMethod = engine::WebMethod::Post;

    // Runs before the body is checked, so it is also called for a POST that then fails for having
    // nothing to send.
    if (webMethod == engine::WebMethod::Post && OnPost)
        OnPost();

    request_ = std::make_unique<engine::WebRequest>(webMethod, builder_.Build(false));
    if (webMethod == engine::WebMethod::Post) {
        // A body that is set but empty falls through to the form sections; a non-empty body wins
        // over them.
        if (builder_.body && !builder_.body->empty()) {
            request_->SetBody(*builder_.body);
        } else if (!builder_.multiPartBodyData.empty()) {
            request_->SetForm(builder_.multiPartBodyData);
        } else {
            // Nothing to post: a request the server could only refuse is not sent at all.
            request_.reset();
            ErrorPath(0, kNoPostBody);
            return;
        }
    } else if (webMethod == engine::WebMethod::Put) {
        // A PUT without bytes is sent with an empty body.
        request_->SetBody(builder_.uploadBytes.value_or(std::string()));
    }
    request_->SetTimeout(TIME_OUT);
    // A header the request rejects becomes an ordinary error with status 0 instead of an exception
    // reaching the caller.
    try {
        for (const auto& [field, value] : builder_.headers)
            request_->SetRequestHeader(field, value);
        if (!builder_.contentType.empty())
            request_->SetRequestHeader("Content-Type", builder_.contentType);
    } catch (const std::invalid_argument& e) {
        request_.reset();
        ErrorPath(0, e.what());
        return;
    }
    // Capturing this is sound because this object owns the request and drops it in OnDestroy.
    request_->SetOnComplete([this] { Complete(); });
    request_->Send();
}

void HttpClient::Complete() {
    // The object may be on its way out at the end of this frame: then nobody is waiting any more.
    if (finished_ || !gameObject() || gameObject()->IsDestroying())
        return;
    const engine::WebRequest& r = *request_;
    if (r.result() != engine::WebRequest::Result::Success) {
        ErrorPath(r.responseCode(), r.error());
        return;
    }
    status_ = r.responseCode();
    data_ = IsEncode ? CorvelUtil::Base64Encode(r.downloadedBytes()) : r.downloadedBytes();
    // Set before the callback, so isFinished() is already true inside it and a repeated completion
    // is ignored.
    finished_ = true;
    if (OnSuccess) {
        // Calling a copy lets the handler replace or clear OnSuccess without destroying the
        // function that is running.
        auto callback = OnSuccess;
        callback();
    }
    Finish();
}

// Failures found before sending arrive with status 0, others with the response code. Data is
// cleared so that a handler sees only the error.
void HttpClient::ErrorPath(int64_t status, std::string error) {
    status_ = status;
    data_.clear();
    errorMsg_ = std::move(error);
    finished_ = true;
    if (OnError) {
        auto callback = OnError;
        callback();
    }
    Finish();
}

void HttpClient::Finish() {
    engine::Destroy(this);
}

void HttpClient::OnDestroy() {
    // Abandons a request still in flight.
    request_.reset();
}

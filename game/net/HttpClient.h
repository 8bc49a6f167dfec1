#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/net/HttpClientBuilder.h"

namespace engine {
class GameObject;
class WebRequest;
} // namespace engine

// Sends one request for the object it is attached to, waits for it without blocking the frame, reports
// the outcome through parameterless callbacks and then removes itself. If its object goes away first, the
// request is abandoned and no callback runs.
class HttpClient : public engine::Behaviour {
public:
    static constexpr int TIME_OUT = 15;

    static HttpClient* Create(engine::GameObject* owner, HttpClientBuilder httpClientBuilder);

    HttpClient();
    ~HttpClient() override;

    // Starts the request once; a second call does nothing.
    void Request();

    const std::string& Data() const { return data_; }
    int64_t Status() const { return status_; }
    const std::string& ErrorMsg() const { return errorMsg_; }
    const HttpClientBuilder& httpClientBuilder() const { return builder_; }
    bool isStartRequest() const { return isStartRequest_; }
    // Whether the outcome has been reported.
    bool isFinished() const { return finished_; }

    std::function<void()> OnError;
    std::function<void()> OnSuccess;
    std::function<void()> OnPost;
    bool IsEncode = false;

    static constexpr const char* kNoPostBody = "POST request has neither a body nor form sections";

protected:
    void OnDestroy() override;

private:
    void Complete();
    void ErrorPath(int64_t status, std::string error);
    void Finish();

    HttpClientBuilder builder_;
    std::unique_ptr<engine::WebRequest> request_;
    std::string data_;
    int64_t status_ = 0;
    std::string errorMsg_;
    bool isStartRequest_ = false;
    bool finished_ = false;
};

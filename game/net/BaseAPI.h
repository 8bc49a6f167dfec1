#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/net/HttpClientBuilder.h"

namespace engine {
class GameObject;
}
class HttpClient;

// Base of every call to the API server: answers from the response cache when it may, otherwise adds the
// device header, sends the request, checks the {"code","msg"} envelope and reports through callbacks.
// An answer that arrives after this object is gone is dropped, never delivered to freed memory.
class BaseAPI {
public:
    static constexpr const char* kBasicInfoHeader = "Basic-Info";
    static constexpr const char* kDataEmpty = "Data is empty!";
    static constexpr const char* kEncodeFail = "encode fail";
    static constexpr const char* kParseError = "Parse error";

    explicit BaseAPI(engine::GameObject* host);
    virtual ~BaseAPI();
    BaseAPI(const BaseAPI&) = delete;
    BaseAPI& operator=(const BaseAPI&) = delete;

    // The cache key of a request: MD5 hex of its URL without "vid".
    static std::string GetCacheFileName(const HttpClientBuilder& httpClientBuilder);
    static bool ClearCache(const HttpClientBuilder& httpClientBuilder);

    // The client of the last request sent (null once it has finished and gone).
    HttpClient* httpClient() const;

    std::function<void(const std::string&)> OnSuccess;
    std::function<void(const std::string&, int)> OnError;
    std::function<void(const std::string&)> OnCacheRestore;
    std::function<void()> OnPost;

    bool IsSaveCache = false;
    int Expired = 0;
    bool ForceRequest = false;
    bool IsBase64Encoded = false;
    bool IsEncrypted = false;

protected:
    void SendRequest(HttpClientBuilder httpClientBuilder);

private:
    void HandleSuccess(HttpClient& client);
    void HandleError(HttpClient& client);
    void ReportError(const std::string& msg, int code);

    engine::Ref<engine::GameObject> host_;
    engine::Ref<HttpClient> httpClient_;
    std::shared_ptr<BaseAPI*> alive_;
};

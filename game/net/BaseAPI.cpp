/*
 * Runs an API call from cache lookup to final callback. SendRequest either hands a cached answer
 * to OnCacheRestore and stops, or attaches an HttpClient to the host object and wires its
 * callbacks back here. The client's outcome then goes through HandleSuccess or HandleError, which
 * end in OnSuccess or OnError. The flags and callbacks are public fields read at the moment of
 * use, so set them before sending and leave them alone until the outcome arrives.
 */
#include "game/net/BaseAPI.h"

#include <optional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/app/Reg.h"
#include "game/net/ApiEnvelope.h"
#include "game/net/HttpClient.h"
#include "game/net/SimpleCache.h"
#include "game/platform/ByteShiftCodec.h"
#include "game/util/CorvelUtil.h"

// The shared pointer is a life token: client callbacks hold it weakly, and it expires when this
// object is destroyed.
BaseAPI::BaseAPI(engine::GameObject* host) : host_(host), alive_(std::make_shared<BaseAPI*>(this)) {}

BaseAPI::~BaseAPI() = default;

HttpClient* BaseAPI::httpClient() const {
    return httpClient_.get();
}

std::string BaseAPI::GetCacheFileName(const HttpClientBuilder& httpClientBuilder) {
    // Requests that differ only in "vid" share one entry. Method, headers and body are not part of
    // the key.
    return CorvelUtil::Md5Sum(httpClientBuilder.Build(true));
}

bool BaseAPI::ClearCache(const HttpClientBuilder& httpClientBuilder) {
    return SimpleCache::Instance().ClearCache(GetCacheFileName(httpClientBuilder));
}

void BaseAPI::ReportError(const std::string& msg, int code) {
    if (OnError)
        OnError(msg, code);
}

void BaseAPI::SendRequest(HttpClientBuilder httpClientBuilder) {
    // ForceRequest skips only this read; with IsSaveCache set, the fresh answer is still stored.
    if (IsSaveCache && !ForceRequest) {
        auto cached = SimpleCache::Instance().ReadCache(GetCacheFileName(httpClientBuilder));
        if (cached && !cached->empty()) {
            engine::Log::Debug("CacheRestore>>>>>>>" + *cached);
            if (OnCacheRestore)
                OnCacheRestore(*cached);
            return;
        }
    }

    std::string info = Core::Reg::PlatformAPI().GetHttpHeader();
    if (!info.empty()) {
        // The value is opaque device information: it is never written to the log.
        if (info.find_first_of("\r\n") != std::string::npos)
            engine::Log::Warn("device information header holds a line break; request sent without it");
        else
            try {
                // A duplicate field throws; the value already set by the caller stays and the
                // request still goes out.
                httpClientBuilder.Header(kBasicInfoHeader, info);
            } catch (const std::invalid_argument&) {
                engine::Log::Warn("request already carries a device information header");
            }
    }

    engine::GameObject* host = host_.get();
    // No callback runs here. A cached answer was already served above without needing the host.
    if (!host) {
        engine::Log::Warn("API request dropped: its host object is gone");
        return;
    }
    HttpClient* client = HttpClient::Create(host, std::move(httpClientBuilder));
    httpClient_ = client;
    std::weak_ptr<BaseAPI*> alive = alive_;
    client->OnError = [alive, client] {
        if (auto self = alive.lock())
            (*self)->HandleError(*client);
    };
    client->OnSuccess = [alive, client] {
        if (auto self = alive.lock())
            (*self)->HandleSuccess(*client);
    };
    client->OnPost = [alive] {
        if (auto self = alive.lock())
            if ((*self)->OnPost)
                (*self)->OnPost();
    };
    client->IsEncode = IsBase64Encoded;
    // Must come after the wiring: OnPost, and the error for a POST with nothing to send, run
    // before Request returns.
    client->Request();
}

void BaseAPI::HandleSuccess(HttpClient& client) {
    const std::string& data = client.Data();
    if (data.empty()) {
        ReportError(kDataEmpty, 0);
        return;
    }
    // Only the decoding and parsing belong to the parse-failure path; the callbacks run outside it.
    std::string text;
    int code = 0;
    std::string msg;
    bool parsed = false;
    try {
        text = IsEncrypted ? ByteShiftCodec::eud(data) : data;
        if (!text.empty()) {
            const std::optional<ApiEnvelope> envelope = ApiEnvelope::Parse(text);
            if (!envelope)
                throw std::invalid_argument("the answer is not an envelope");
            code = envelope->code;
            msg = envelope->msg;
        }
        parsed = true;
    } catch (const std::exception&) {
    }
    if (!parsed) {
        ClearCache(client.httpClientBuilder());
        ReportError(kParseError, 0);
        Core::Reg::PlatformAPI().ReportRealTimeEvent("api", "parse error", "");
        return;
    }
    // Only encrypted answers get here, because plain data was already found non-empty.
    if (text.empty()) {
        ReportError(kEncodeFail, 1);
        return;
    }
    // Zero and negative codes count as success. Returning here also keeps error answers out of the
    // cache.
    if (code > 0) {
        ReportError(msg, code);
        return;
    }
    if (IsSaveCache) {
        const std::string key = GetCacheFileName(client.httpClientBuilder());
        // Without a positive Expired the cache applies its default of 2592000 seconds, which is 30
        // days.
        if (Expired > 0)
            SimpleCache::Instance().SaveCache(key, data, Expired);
        else
            SimpleCache::Instance().SaveCache(key, data);
    }
    if (OnSuccess)
        OnSuccess(text);
}

void BaseAPI::HandleError(HttpClient& client) {
    engine::Log::Debug("Error>>>>>>>" + client.ErrorMsg());
    ReportError(client.ErrorMsg(), 0);
}

#include "engine/net/WebRequest.h"

// The functions are reached through the table below, so the type-checking macros have nothing to wrap.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/SharedLibrary.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// libcurl, opened with the first request rather than by the loader at start: it brings in TLS, Kerberos, LDAP
// and SSH libraries, and most runs (every headless one that does not talk to the server) send nothing.
#define CD_CURL_FUNCTIONS(X)                                                                                 \
    X(easy_cleanup)                                                                                          \
    X(easy_getinfo)                                                                                          \
    X(easy_init)                                                                                             \
    X(easy_setopt)                                                                                           \
    X(easy_strerror)                                                                                         \
    X(global_init)                                                                                           \
    X(mime_addpart)                                                                                          \
    X(mime_data)                                                                                             \
    X(mime_filename)                                                                                         \
    X(mime_free)                                                                                             \
    X(mime_init)                                                                                             \
    X(mime_name)                                                                                             \
    X(mime_type)                                                                                             \
    X(multi_add_handle)                                                                                      \
    X(multi_info_read)                                                                                       \
    X(multi_init)                                                                                            \
    X(multi_perform)                                                                                         \
    X(multi_remove_handle)                                                                                   \
    X(slist_append)                                                                                          \
    X(slist_free_all)

struct CurlApi {
#define CD_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    CD_CURL_FUNCTIONS(CD_CURL_POINTER)
#undef CD_CURL_POINTER
};

CurlApi& Curl() {
    static CurlApi api;
    return api;
}

// Binds the table once; false, with the reason, when libcurl cannot be loaded (the request then fails as
// one that never reached the network). Only the frame's thread sends and polls.
bool LoadCurl(std::string& error) {
    static bool loaded = false;
    if (loaded)
        return true;
    static engine::SharedLibrary library;
    // Debian's run-time name of libcurl since 7.16 (libcurl4).
    if (!library.Open("libcurl.so.4", error))
        return false;
    CurlApi api;
#define CD_CURL_BIND(name)                                                                                   \
    if (void* address = library.Symbol("curl_" #name, error))                                                \
        api.name = reinterpret_cast<decltype(api.name)>(address);                                            \
    else                                                                                                     \
        return false;
    CD_CURL_FUNCTIONS(CD_CURL_BIND)
#undef CD_CURL_BIND
    Curl() = api;
    loaded = true;
    return true;
}

// The one transfer stack of the process. libcurl is set up on first use and kept for the whole run.
CURLM* Multi() {
    static CURLM* multi = [] {
        Curl().global_init(CURL_GLOBAL_DEFAULT);
        return Curl().multi_init();
    }();
    return multi;
}

// Requests in flight, so a completion whose request was destroyed by an earlier callback is skipped.
std::unordered_set<WebRequest*>& Live() {
    static std::unordered_set<WebRequest*> live;
    return live;
}

// Requests that failed before reaching the network; their callback runs at the next poll like any other.
std::vector<WebRequest*>& FailedEarly() {
    static std::vector<WebRequest*> failed;
    return failed;
}

// Finished requests whose callback has not run yet.
std::unordered_set<WebRequest*>& Completing() {
    static std::unordered_set<WebRequest*> completing;
    return completing;
}

// The world that currently polls for us. Cleared by the guard when that world drops its systems, so a new
// world made at the same address is still attached.
struct Attachment {
    World* world = nullptr;
};
Attachment& Attached() {
    static Attachment a;
    return a;
}
struct AttachGuard {
    World* world;
    ~AttachGuard() {
        if (Attached().world == world)
            Attached().world = nullptr;
    }
};

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool SameField(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

struct WebRequest::Transfer {
    WebRequest* owner = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Transfer() {
        if (easy) {
            Curl().multi_remove_handle(Multi(), easy);
            Curl().easy_cleanup(easy);
        }
        if (mime)
            Curl().mime_free(mime);
        if (headers)
            Curl().slist_free_all(headers);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->owner->response_.size() + n > kMaxResponseBytes) {
            t->tooLarge = true;
            return 0; // makes the transfer fail with a write error
        }
        t->owner->response_.append(data, n);
        return n;
    }
};

WebRequest::WebRequest(WebMethod method, std::string url) : method_(method), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    Live().erase(this);
    Completing().erase(this);
}

void WebRequest::SetRequestHeader(const std::string& field, const std::string& value) {
    if (field.empty() || HasLineBreak(field) || HasLineBreak(value) || field.find(':') != std::string::npos)
        throw std::invalid_argument("invalid request header field or value");
    for (auto& h : headers_)
        if (SameField(h.first, field)) {
            h.second = value;
            return;
        }
    headers_.emplace_back(field, value);
}

void WebRequest::Send() {
    if (sent_)
        throw std::logic_error("web request already sent");
    sent_ = true;
    if (World* w = World::Current())
        Attach(*w);

    transfer_ = std::make_unique<Transfer>();
    Transfer& t = *transfer_;
    t.owner = this;
    std::string missing;
    if (!LoadCurl(missing)) {
        FailEarly("Cannot send request: " + missing);
        return;
    }
    t.easy = Curl().easy_init();
    if (!t.easy) {
        FailEarly("Cannot create request");
        return;
    }
    CURL* e = t.easy;
    Curl().easy_setopt(e, CURLOPT_URL, url_.c_str());
    Curl().easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(this));
    Curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    Curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout() * 1000.0));
    Curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    Curl().easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(&t));
    Curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");

    switch (method_) {
    case WebMethod::Get:
        Curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
        break;
    case WebMethod::Post:
    case WebMethod::Put:
        if (method_ == WebMethod::Post && !form_.empty()) {
            t.mime = Curl().mime_init(e);
            for (const auto& s : form_) {
                curl_mimepart* part = Curl().mime_addpart(t.mime);
                Curl().mime_name(part, s.name.c_str());
                Curl().mime_data(part, s.data.data(), s.data.size());
                if (!s.fileName.empty())
                    Curl().mime_filename(part, s.fileName.c_str());
                if (!s.contentType.empty())
                    Curl().mime_type(part, s.contentType.c_str());
            }
            Curl().easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
        } else {
            Curl().easy_setopt(e, CURLOPT_POSTFIELDS, body_.data());
            Curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
            if (method_ == WebMethod::Put)
                Curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
        }
        break;
    }

    // No "Expect: 100-continue" round trip: it only delays small bodies.
    t.headers = Curl().slist_append(t.headers, "Expect:");
    for (const auto& [field, value] : headers_)
        t.headers = Curl().slist_append(t.headers, (field + ": " + value).c_str());
    Curl().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (Curl().multi_add_handle(Multi(), e) != CURLM_OK) {
        FailEarly("Cannot start request");
        return;
    }
    Live().insert(this);
}

void WebRequest::Abort() {
    if (!sent_ || isDone())
        return;
    Live().erase(this);
    transfer_.reset();
    result_ = Result::ConnectionError;
    error_ = "Request aborted";
}

void WebRequest::FailEarly(std::string error) {
    Finish(Result::ConnectionError, 0, std::move(error));
    Completing().insert(this);
    FailedEarly().push_back(this);
}

void WebRequest::Finish(Result result, long code, std::string error) {
    Live().erase(this);
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    transfer_.reset();
}

void WebRequest::PollAll() {
    std::vector<WebRequest*> finished = std::move(FailedEarly());
    FailedEarly().clear();
    if (Live().empty() && finished.empty())
        return;

    struct Done {
        WebRequest* request;
        CURLcode code;
    };
    std::vector<Done> done;
    // Only a request in flight means libcurl is loaded: requests that failed early may be all there is,
    // when it could not be.
    if (!Live().empty()) {
        int running = 0;
        Curl().multi_perform(Multi(), &running);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(Multi(), &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            char* priv = nullptr;
            Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            done.push_back({reinterpret_cast<WebRequest*>(priv), msg->data.result});
        }
    }

    // Settle every finished request first, then run callbacks: a callback may destroy other requests.
    for (const Done& d : done) {
        WebRequest* r = d.request;
        if (!r || !Live().count(r))
            continue;
        long status = 0;
        Curl().easy_getinfo(r->transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
        if (d.code != CURLE_OK) {
            std::string text = r->transfer_->tooLarge         ? std::string("Response too large")
                               : r->transfer_->errorBuffer[0] ? std::string(r->transfer_->errorBuffer)
                                                              : std::string(Curl().easy_strerror(d.code));
            r->Finish(Result::ConnectionError, status, std::move(text));
        } else if (status >= 400) {
            r->Finish(Result::ProtocolError, status, "HTTP " + std::to_string(status));
        } else {
            r->Finish(Result::Success, status, {});
        }
        finished.push_back(r);
    }
    Completing().insert(finished.begin(), finished.end());
    for (WebRequest* r : finished) {
        if (!Completing().erase(r))
            continue; // destroyed by an earlier callback
        auto cb = r->onComplete_;
        if (cb) {
            try {
                cb();
            } catch (const std::exception& ex) {
                Log::Error(std::string("web request callback failed: ") + ex.what());
            } catch (...) {
                Log::Error("web request callback failed");
            }
        }
    }
}

size_t WebRequest::InFlightCount() {
    return Live().size();
}

void WebRequest::Attach(World& world) {
    if (Attached().world == &world)
        return;
    Attached().world = &world;
    auto guard = std::make_shared<AttachGuard>(AttachGuard{&world});
    world.AddSystem(FramePhase::Input, [guard] { PollAll(); });
}

} // namespace engine

#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

enum class WebMethod { Get, Post, Put };

// One section of a multipart form body.
struct WebFormSection {
    std::string name;
    std::string data;
    std::string fileName;    // empty: a plain field
    std::string contentType; // empty: the transport's default
};

// One web request, sent in the background and advanced once per frame by the running world, so nothing
// ever blocks the frame loop. Results are read once isDone() is true (or in the completion callback).
//
// Only http and https are spoken and redirects are not followed, so a server answer cannot lead the game
// to another scheme or host. Response bodies are capped (kMaxResponseBytes) to keep a broken server from
// filling memory. Destroying a request that is still in flight abandons it: no callback runs.
class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    static constexpr size_t kMaxResponseBytes = 16u * 1024u * 1024u;
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    WebRequest(WebMethod method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    WebMethod method() const { return method_; }
    const std::string& url() const { return url_; }

    // Headers go out in the order set; setting a field again (names compare without case) replaces its
    // value in place. A name or value holding a line break, or an empty name, is misuse and throws.
    void SetRequestHeader(const std::string& field, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return headers_; }

    // Raw body bytes (POST and PUT). Ignored for GET.
    void SetBody(std::string bytes) { body_ = std::move(bytes); }
    const std::string& body() const { return body_; }
    // A multipart form body (POST); the transport chooses the boundary. Replaces a raw body.
    void SetForm(std::vector<WebFormSection> sections) { form_ = std::move(sections); }
    const std::vector<WebFormSection>& form() const { return form_; }

    // Whole request time-out in seconds, connection included. 0 or less means the default.
    void SetTimeout(double seconds) { timeout_ = seconds; }
    double timeout() const { return timeout_ > 0 ? timeout_ : kDefaultTimeoutSeconds; }

    // Runs once, from the frame loop, when the request has finished (not when it is abandoned).
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

    // Starts the transfer. A second call is misuse and throws.
    void Send();
    // Abandons a transfer in flight; it then counts as a connection error "Request aborted" without a
    // callback.
    void Abort();

    bool isSent() const { return sent_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    // 0 when no answer arrived.
    long responseCode() const { return responseCode_; }
    // The body as received (raw bytes), also for an HTTP error answer.
    const std::string& downloadedBytes() const { return response_; }
    // The transport's error text, or "HTTP <code>" for an error status; empty on success.
    const std::string& error() const { return error_; }

    // Advances every request in flight and runs the callbacks of those that finished. The world calls this
    // once per frame (see Attach); tests and tools without a world may call it themselves.
    static void PollAll();
    static size_t InFlightCount();
    // Makes sure `world` polls the requests each frame (done on every Send for the current world).
    static void Attach(World& world);

    struct Transfer; // transport state, private to the implementation

private:
    friend struct Transfer;
    void Finish(Result result, long code, std::string error);
    void FailEarly(std::string error);

    WebMethod method_;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    std::vector<WebFormSection> form_;
    double timeout_ = 0;
    std::function<void()> onComplete_;
    bool sent_ = false;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string response_;
    std::string error_;
    std::unique_ptr<Transfer> transfer_;
};

} // namespace engine

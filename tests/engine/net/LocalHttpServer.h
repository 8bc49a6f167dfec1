/*
 * Lets network tests run a real client against answers chosen by the test. The constructor opens
 * the socket and starts an accept thread, which gives each connection to a worker; the worker
 * reads the request, records it, asks the handler and replies. Test thread and workers share the
 * handler and the recorded requests under one mutex. A stop flag, looked at between short waits,
 * lets the destructor end the threads. StepUntil keeps the world running while an answer is on its
 * way.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/WebRequest.h"

namespace testutil {

// A tiny HTTP/1.1 server on 127.0.0.1 (a free port chosen by the system) that answers from a handler and
// records what it received. Each connection is served on its own thread and closed after one answer.
class LocalHttpServer {
public:
    struct Request {
        std::string method;
        std::string target; // path and query as sent
        // A list and not a map, so order and repeated fields stay as they were sent.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // Ignores case and returns the first match. A missing field and an empty one both give an
        // empty string; HasHeader tells them apart.
        std::string Header(const std::string& field) const {
            for (const auto& [f, v] : headers)
                if (strcasecmp(f.c_str(), field.c_str()) == 0)
                    return v;
            return {};
        }
        bool HasHeader(const std::string& field) const {
            for (const auto& h : headers)
                if (strcasecmp(h.first.c_str(), field.c_str()) == 0)
                    return true;
            return false;
        }
    };
    // The defaults are also the answer when no handler is set: status 200 with an empty body.
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        int delayMs = 0; // wait this long before answering (cut short when the server stops)
    };
    using Handler = std::function<Response(const Request&)>;

    // The socket is listening before the constructor returns, so a client can connect right away.
    // The handler runs on worker threads, possibly several at once, so state it captures needs its
    // own locking.
    explicit LocalHttpServer(Handler handler = {}) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        // Port 0 left the choice to the system, so the real number has to be read back.
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started here and not in the initialiser list, because members declared after the thread,
        // such as the mutex, must exist before it runs.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() {
        // The order matters: once the acceptor has ended no worker can be added, so the list can
        // be walked without a lock, and the socket is closed when nobody uses it.
        stop_ = true;
        acceptor_.join();
        for (auto& t : workers_)
            t.join();
        ::close(listen_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Requests that have already taken their copy of the old handler finish with it.
    void SetHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Returns a copy, which the caller can read while workers add more.
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    size_t RequestCount() const {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The wait ends after 20 ms at the latest, so a stop is noticed soon even when nobody
            // connects.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0)
                continue;
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads until `pred` holds on the buffer, the peer closes, or the server stops.
    bool ReadMore(int fd, std::string& buf) {
        // Adds one chunk per call, so callers loop until they have enough. False means that the
        // peer closed, an error came up or the server is stopping.
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            int r = ::poll(&p, 1, 20);
            if (r == 0)
                continue;
            if (r < 0)
                return false;
            char chunk[4096];
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buf.append(chunk, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    void Serve(int fd) {
        std::string buf;
        size_t headerEnd;
        while ((headerEnd = buf.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore(fd, buf)) {
                ::close(fd);
                return;
            }
        Request req;
        std::string head = buf.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // Between the first and the last space lies the target: in "GET /a?b=1 HTTP/1.1" they are
        // at 3 and 10, which gives the 6 characters "/a?b=1".
        size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        req.method = first.substr(0, sp1);
        req.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t contentLength = 0;
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t e = head.find("\r\n", pos);
            // The last header has no line break left, because the head was cut off before the
            // blank line.
            if (e == std::string::npos)
                e = head.size();
            std::string line = head.substr(pos, e - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string field = line.substr(0, colon);
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ')
                    value.erase(0, 1);
                if (strcasecmp(field.c_str(), "Content-Length") == 0)
                    contentLength = std::stoul(value);
                req.headers.emplace_back(field, value);
            }
            pos = e + 2;
        }
        // The reads for the head may have brought part of the body along; it is kept, and only the
        // rest is waited for.
        std::string body = buf.substr(headerEnd + 4);
        while (body.size() < contentLength)
            if (!ReadMore(fd, body))
                break;
        req.body = body.substr(0, contentLength);

        Handler handler;
        {
            // The request is recorded before it is answered, so a client that has its answer also
            // finds it counted. The handler is copied and then called without the lock, so a slow
            // one holds up nobody else.
            std::lock_guard lock(mutex_);
            requests_.push_back(req);
            handler = handler_;
        }
        Response res = handler ? handler(req) : Response{};
        // Sleeps in slices of 10 ms so that a long delay does not hold up the destructor.
        for (int waited = 0; waited < res.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!stop_) {
            // MSG_NOSIGNAL below keeps a client that has already hung up from ending the test
            // process with SIGPIPE.
            std::string out = "HTTP/1.1 " + std::to_string(res.status) +
                              " X\r\nContent-Type: " + res.contentType +
                              "\r\nContent-Length: " + std::to_string(res.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + res.body;
            ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
        }
        ::close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while the other threads read it without the mutex.
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_; // touched by the acceptor thread only, joined after it ends
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

// Steps the world until `done` holds, a short real pause per frame; false when the frame cap ran out.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done, int maxFrames = 5000) {
    // The condition is tested before each step, so one that already holds costs no step. 5000
    // frames with a pause of 2 ms allow at least ten real seconds.
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        world.Step(engine::World::kFixedStep);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Tests once more, because the last step may have been the one that made it true.
    return done();
}

} // namespace testutil

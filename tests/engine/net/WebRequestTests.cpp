/*
 * Drives WebRequest against an HTTP server run by the test itself and checks what goes over the
 * wire, how failures are classified, and what becomes of requests that are aborted or destroyed.
 * Requests make progress as a World is stepped, so a test sends one, steps until isDone() or a
 * callback flag turns true, then reads the result and, where needed, the server's record. The
 * count of requests in flight is shared by the whole process and must return to zero after each
 * fixture test. An unloadable libcurl needs a fresh process, so the last test runs this same
 * binary again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/net/LocalHttpServer.h"
#include "engine/net/WebRequest.h"

using engine::WebMethod;
using engine::WebRequest;
using testutil::LocalHttpServer;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    // Runs after the test body has returned, so requests held in its locals are already destroyed;
    // a count above zero means one was never taken off.
    void TearDown() override { EXPECT_EQ(WebRequest::InFlightCount(), 0u); }

    bool Run(WebRequest& r) {
        return testutil::StepUntil(*world, [&] { return r.isDone(); });
    }

    // The target includes the query, so "/echo?x=1" gets the default answer. The 5000 ms delay far
    // outlasts the 0.3 s timeout used below, so a request to /slow is still open when a test gives
    // it up.
    LocalHttpServer server{[](const LocalHttpServer::Request& req) {
        LocalHttpServer::Response res;
        if (req.target == "/missing") {
            res.status = 404;
            res.body = R"({"msg":"no such thing"})";
        } else if (req.target == "/slow") {
            res.delayMs = 5000;
        } else {
            res.body = R"({"code":0,"data":{"ok":true}})";
        }
        return res;
    }};
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(WebRequestTest, MethodHeadersAndBodyReachTheServer) {
    struct Case {
        WebMethod method;
        const char* verb;
        std::string body;
        std::string expectedBody; // a GET sends none
    };
    // The Put body contains a zero byte, so its length of 3 is given outright; built from the bare
    // literal, the string would end after one byte.
    const Case cases[] = {
        {WebMethod::Get, "GET", "ignored", ""},
        {WebMethod::Post, "POST", R"({"a":1})", R"({"a":1})"},
        {WebMethod::Put, "PUT", std::string("\x01\x00\x02", 3), std::string("\x01\x00\x02", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        // The server lives through all the cases, so each one is measured against the count it
        // started from.
        size_t before = server.RequestCount();
        WebRequest r(c.method, server.BaseUrl() + "/echo?x=1");
        r.SetBody(c.body);
        r.SetRequestHeader("X-First", "1");
        r.SetRequestHeader("Content-Type", "text/plain");
        r.SetRequestHeader("content-type", "application/json"); // replaces, whatever the case
        r.Send();
        ASSERT_TRUE(Run(r));
        EXPECT_EQ(r.result(), WebRequest::Result::Success);
        EXPECT_EQ(r.responseCode(), 200);
        EXPECT_EQ(r.downloadedBytes(), R"({"code":0,"data":{"ok":true}})");
        EXPECT_TRUE(r.error().empty());

        auto seen = server.Requests();
        ASSERT_EQ(seen.size(), before + 1);
        const auto& got = seen.back();
        EXPECT_EQ(got.method, c.verb);
        EXPECT_EQ(got.target, "/echo?x=1");
        EXPECT_EQ(got.body, c.expectedBody);
        EXPECT_EQ(got.Header("X-First"), "1");
        EXPECT_EQ(got.Header("Content-Type"), "application/json");
        // libcurl can add "Expect: 100-continue" to an upload by itself and then hold the body
        // back while it waits for a reply.
        EXPECT_FALSE(got.HasHeader("Expect"));
    }
}

TEST_F(WebRequestTest, FormSectionsGoOutAsMultipart) {
    WebRequest r(WebMethod::Post, server.BaseUrl() + "/upload");
    r.SetForm({{"field", "value-1", "", ""}, {"file", "PNGDATA", "a.png", "image/png"}});
    r.Send();
    ASSERT_TRUE(Run(r));
    auto got = server.Requests().back();
    // rfind with start 0 can match only at the front, so this tests a prefix; the boundary that
    // follows is not known here.
    EXPECT_EQ(got.Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_NE(got.body.find("name=\"field\""), std::string::npos);
    EXPECT_NE(got.body.find("value-1"), std::string::npos);
    EXPECT_NE(got.body.find("filename=\"a.png\""), std::string::npos);
    EXPECT_NE(got.body.find("Content-Type: image/png"), std::string::npos);
}

TEST_F(WebRequestTest, FailuresAreReportedWithTheirKind) {
    WebRequest notFound(WebMethod::Get, server.BaseUrl() + "/missing");
    notFound.Send();
    ASSERT_TRUE(Run(notFound));
    // A reply did arrive, so its status and body stay readable. The connection errors below have
    // no reply behind them, hence code 0.
    EXPECT_EQ(notFound.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(notFound.responseCode(), 404);
    EXPECT_EQ(notFound.error(), "HTTP 404");
    EXPECT_EQ(notFound.downloadedBytes(), R"({"msg":"no such thing"})");

    // A port nobody listens on: the server of a closed test is gone, so take its port.
    int deadPort;
    {
        LocalHttpServer gone;
        deadPort = gone.port();
    }
    WebRequest refused(WebMethod::Get, "http://127.0.0.1:" + std::to_string(deadPort) + "/");
    refused.Send();
    ASSERT_TRUE(Run(refused));
    EXPECT_EQ(refused.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(refused.responseCode(), 0);
    EXPECT_FALSE(refused.error().empty());

    // Schemes other than http and https are refused outright.
    WebRequest file(WebMethod::Get, "file:///etc/passwd");
    file.Send();
    ASSERT_TRUE(Run(file));
    EXPECT_EQ(file.result(), WebRequest::Result::ConnectionError);
    EXPECT_TRUE(file.downloadedBytes().empty());
}

TEST_F(WebRequestTest, ASlowAnswerTimesOutWithoutBlockingTheFrame) {
    WebRequest r(WebMethod::Get, server.BaseUrl() + "/slow");
    r.SetTimeout(0.3);
    r.Send();
    int frames = 0;
    ASSERT_TRUE(testutil::StepUntil(*world, [&] {
        // The predicate doubles as a frame counter: had Send or a step waited out the timeout, the
        // request would be done after a few evaluations.
        ++frames;
        return r.isDone();
    }));
    EXPECT_GT(frames, 10); // the world kept stepping while the answer was awaited
    EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError);
    // The first letter is left out so that "Timed out" and "timed out" both match.
    EXPECT_NE(r.error().find("imed out"), std::string::npos) << r.error();
}

TEST_F(WebRequestTest, CallbackRunsOnceAndNotForAnAbandonedRequest) {
    int calls = 0;
    WebRequest r(WebMethod::Get, server.BaseUrl() + "/ok");
    r.SetOnComplete([&] {
        ++calls;
        EXPECT_TRUE(r.isDone());
    });
    r.Send();
    ASSERT_TRUE(Run(r));
    for (int i = 0; i < 20; ++i)
        world->Step(engine::World::kFixedStep);
    EXPECT_EQ(calls, 1);

    int abandonedCalls = 0;
    auto slow = std::make_unique<WebRequest>(WebMethod::Get, server.BaseUrl() + "/slow");
    slow->SetOnComplete([&] { ++abandonedCalls; });
    slow->Send();
    world->Step(engine::World::kFixedStep);
    EXPECT_EQ(WebRequest::InFlightCount(), 1u);
    slow.reset();
    EXPECT_EQ(WebRequest::InFlightCount(), 0u);

    WebRequest aborted(WebMethod::Get, server.BaseUrl() + "/slow");
    aborted.SetOnComplete([&] { ++abandonedCalls; });
    aborted.Send();
    // Abort settles the request at once, before any further step, and without its callback. The
    // steps that follow would expose a late call from either abandoned request.
    aborted.Abort();
    EXPECT_TRUE(aborted.isDone());
    EXPECT_EQ(aborted.error(), "Request aborted");
    for (int i = 0; i < 20; ++i)
        world->Step(engine::World::kFixedStep);
    EXPECT_EQ(abandonedCalls, 0);
}

TEST_F(WebRequestTest, ACallbackMayDestroyItsOwnRequest) {
    std::optional<WebRequest> r;
    r.emplace(WebMethod::Get, server.BaseUrl() + "/ok");
    bool called = false;
    r->SetOnComplete([&] {
        // The flag is set before the reset, because destroying the request can take the stored
        // callback and its captures with it. The loop below watches the flag for the same reason:
        // r is empty by then.
        called = true;
        r.reset();
    });
    r->Send();
    ASSERT_TRUE(testutil::StepUntil(*world, [&] { return called; }));
}

TEST_F(WebRequestTest, AWorldMadeAfterAnotherStillPollsRequests) {
    // A new world may be built where the old one lived; it must be attached all the same.
    world.reset();
    // The old world is destroyed before this line, so the allocator can hand out the same address;
    // assignment alone would have both alive for a moment.
    world = std::make_unique<engine::World>();
    WebRequest r(WebMethod::Get, server.BaseUrl() + "/ok");
    r.Send();
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(r.result(), WebRequest::Result::Success);
}

TEST_F(WebRequestTest, MisuseThrows) {
    WebRequest r(WebMethod::Get, server.BaseUrl() + "/ok");
    // A line break in a name or value would end the header line and start another. A refused call
    // must also leave nothing behind, hence the check for an empty list.
    EXPECT_THROW(r.SetRequestHeader("X-Bad", "a\r\nInjected: 1"), std::invalid_argument);
    EXPECT_THROW(r.SetRequestHeader("X-Bad\n", "a"), std::invalid_argument);
    EXPECT_THROW(r.SetRequestHeader("", "a"), std::invalid_argument);
    EXPECT_TRUE(r.requestHeaders().empty());
    r.Send();
    // The second Send throws without disturbing the first, which still completes; the server's
    // count of 1 shows nothing went out twice.
    EXPECT_THROW(r.Send(), std::logic_error);
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(server.RequestCount(), 1u);
}

} // namespace

// libcurl is opened with the first request. Run by the test below in a process of its own whose library
// path holds a libcurl.so.4 that is not a library; skipped in an ordinary run.
TEST(WebRequestWithoutLibcurl, FailsAsARequestThatNeverReachedTheNetwork) {
    if (!std::getenv("CD_TEST_BROKEN_LIBCURL"))
        GTEST_SKIP() << "run from WebRequestTest.WithoutLibcurlARequestFailsAndSaysWhy";
    engine::World world;
    WebRequest r(WebMethod::Get, "http://127.0.0.1:9/");
    bool called = false;
    r.SetOnComplete([&] { called = true; });
    r.Send();
    // One step is enough, since the failure comes from loading the library and there is no network
    // answer to wait for.
    world.Step(engine::World::kFixedStep);
    ASSERT_TRUE(called);
    EXPECT_EQ(r.result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(r.error().find("Cannot send request: cannot load libcurl.so.4"), std::string::npos)
        << r.error();
    EXPECT_EQ(WebRequest::InFlightCount(), 0u);
}

TEST_F(WebRequestTest, WithoutLibcurlARequestFailsAndSaysWhy) {
    const auto libs = std::filesystem::temp_directory_path() / ("cd-no-curl-" + std::to_string(::getpid()));
    std::filesystem::create_directories(libs);
    // The temporary stream closes at the end of this statement, so the contents are written before
    // the child process looks for the library.
    std::ofstream(libs / "libcurl.so.4") << "not a library";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The assignments in front apply to the child alone, and 2>&1 brings its stderr into the pipe,
    // so a failure message below shows all of its output.
    const std::string cmd = "CD_TEST_BROKEN_LIBCURL=1 LD_LIBRARY_PATH='" + libs.string() + "' '" + self +
                            "' --gtest_filter=WebRequestWithoutLibcurl.* 2>&1";
    std::string out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    std::filesystem::remove_all(libs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Exit status 0 is not enough: a skipped test, or a filter that matches nothing, ends with it
    // too.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

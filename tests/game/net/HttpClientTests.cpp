/*
 * Checks how an HTTP request is described, sent and reported. The first tests need no server: they
 * compare built URLs, builder state and image content types with fixed expectations. The others
 * run an HttpClient as a component on a game object against a local server. A builder is moved
 * into the client, callbacks are attached, Request() is called, and the world is stepped until an
 * ending callback fills an Outcome. Frames must be stepped for results to arrive, and a few more
 * for the finished client to leave its object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "game/net/ContentTypeUtil.h"
#include "game/net/HttpClient.h"
#include "game/net/HttpClientBuilder.h"
#include "game/net/NetFixture.h"
#include "game/util/CorvelUtil.h"

using testutil::LocalHttpServer;

namespace {

TEST(HttpClientBuilderTest, BuildsTheUrlFromItsParts) {
    struct Case {
        const char* name;
        HttpClientBuilder builder;
        bool ignoreVid;
        std::string url;
    };
    const std::string B = "https://api.example.test";
    // Each row holds a whole builder, so one loop can check them all. Leaving out vid removes the
    // pair but not the question mark: a builder with only vid gives the base URL plus "?" when
    // ignoreVid is true. Reserved characters inside a value are percent-encoded, so
    // "x&admin=1#frag" stays one value. A slash inside a path segment is the exception and passes
    // through unchanged.
    const Case cases[] = {
        {"segments, no query", HttpClientBuilder(B).Path("config").Path("tssca"), false, B + "/config/tssca"},
        {"a segment may hold slashes", HttpClientBuilder(B).Path("config/tssca"), false, B + "/config/tssca"},
        {"insertion order", HttpClientBuilder(B).Param("vid", 7).Param("a", 1), false, B + "?vid=7&a=1"},
        {"vid left out", HttpClientBuilder(B).Param("vid", 7).Param("a", 1), true, B + "?a=1"},
        {"only vid, left out", HttpClientBuilder(B).Param("vid", 7), true, B + "?"},
        {"z before a is kept", HttpClientBuilder(B).Path("p").Param("z", "2").Param("a", "1"), false,
         B + "/p?z=2&a=1"},
        {"values cannot add parameters", HttpClientBuilder(B).Param("q", "x&admin=1#frag"), false,
         B + "?q=x%26admin%3D1%23frag"},
        {"keys, spaces and non-ASCII are escaped", HttpClientBuilder(B).Param("a b", "é"), false,
         B + "?a%20b=%C3%A9"},
        {"segments cannot start a query", HttpClientBuilder(B).Path("a?b#c d"), false, B + "/a%3Fb%23c%20d"},
        {"value text forms", HttpClientBuilder(B).Param("t", true).Param("f", 1.5).Param("n", -3), false,
         B + "?t=True&f=1.5&n=-3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.builder.Build(c.ignoreVid), c.url) << c.name;
}

// A refused add must leave the builder as it was. After both throws the URL still carries the
// first value, a=1, and there is still exactly one header.
TEST(HttpClientBuilderTest, DuplicateKeysAreRefusedWhenAdded) {
    HttpClientBuilder b("http://h");
    b.Param("a", 1).Header("X-A", "1");
    EXPECT_THROW(b.Param("a", 2), std::invalid_argument);
    EXPECT_THROW(b.Header("X-A", "2"), std::invalid_argument);
    EXPECT_EQ(b.Build(false), "http://h?a=1");
    EXPECT_EQ(b.headers.size(), 1u);
}

TEST(HttpClientBuilderTest, DefaultsComeFromTheSettings) {
    HttpClientBuilder b;
    EXPECT_EQ(b.baseUrl, engine::Settings::apiBaseUrl());
    EXPECT_EQ(b.contentType, "application/json");
    EXPECT_EQ(b.httpMethod, HttpMethod::Get);
}

TEST(ContentTypeUtilTest, MapsImageExtensions) {
    // The extension is matched without regard to case and is taken from the last path component
    // only, so the dot in "dir.d/noext" does not count. No extension gives an empty type, while an
    // extension that is not supported throws.
    const std::pair<const char*, const char*> cases[] = {
        {"dir/photo.PNG", "image/png"},
        {"a.jpg", "image/jpeg"},
        {"a.JPEG", "image/jpeg"},
        {"x/y.z/a.jpe", "image/jpeg"},
        {"", ""},
        {"dir.d/noext", ""},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(ContentTypeUtil::GetFileContentType(path), type) << path;
    EXPECT_THROW(ContentTypeUtil::GetFileContentType("a.gif"), std::invalid_argument);
}

class HttpClientTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The handler captures nothing and chooses its answer from the request target alone. The
        // rfind call with position 0 is a prefix test, so "/missing-b" also gets the 404. The
        // other two routes need an exact match, and everything else, including "/hello?vid=3",
        // gets the small JSON body.
        server.SetHandler([](const LocalHttpServer::Request& req) {
            LocalHttpServer::Response res;
            if (req.target.rfind("/missing", 0) == 0) {
                res.status = 404;
                res.body = "not here";
            } else if (req.target == "/slow") {
                // Five seconds keeps the request in flight long enough for a test to destroy its
                // owner before an answer exists.
                res.delayMs = 5000;
            } else if (req.target == "/bytes") {
                // The length is given explicitly because the second byte is zero and would
                // otherwise end the string after one byte.
                res.body = std::string("\xff\x00\x01", 3);
            } else {
                res.body = R"({"ok":1})";
            }
            return res;
        });
    }

    // Counters rather than flags, so a callback that fires twice is visible. The status starts at
    // -1 because 0 is a real result: it is what a refused connection reports.
    struct Outcome {
        int success = 0, error = 0, post = 0;
        std::string data, errorMsg;
        int64_t status = -1;
    };

    // Attaches the callbacks before sending, so no ending can be missed. They hold out by
    // reference, so the Outcome must live until the client has finished. They read the results
    // from the client while it still exists. The returned pointer must not be used after the
    // request ends, because the client then removes itself from host.
    HttpClient* Start(HttpClientBuilder b, Outcome& out, bool encode = false) {
        HttpClient* c = HttpClient::Create(host, std::move(b));
        c->IsEncode = encode;
        c->OnSuccess = [&out, c] {
            ++out.success;
            out.data = c->Data();
            out.status = c->Status();
        };
        c->OnError = [&out, c] {
            ++out.error;
            out.data = c->Data();
            out.status = c->Status();
            out.errorMsg = c->ErrorMsg();
        };
        c->OnPost = [&out] { ++out.post; };
        c->Request();
        return c;
    }

    // Either ending counts as done. OnPost does not, since it says nothing about the result.
    bool Done(const Outcome& o) {
        return StepUntil([&] { return o.success + o.error > 0; });
    }
};

TEST_F(HttpClientTest, SuccessReportsOnceAndTheClientGoesAway) {
    Outcome out;
    HttpClient* c = Start(HttpClientBuilder().Path("hello").Param("vid", 3), out);
    c->Request(); // a second start sends nothing
    ASSERT_TRUE(Done(out));
    // The extra frames give a duplicate callback, a second request or the deferred removal time to
    // happen before the counts are checked.
    Settle();
    EXPECT_EQ(out.success, 1);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.post, 0);
    EXPECT_EQ(out.data, R"({"ok":1})");
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(host->GetComponent<HttpClient>(), nullptr);

    auto req = server.Requests().front();
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.target, "/hello?vid=3");
    EXPECT_EQ(req.Header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, HttpAndNetworkErrorsTakeTheErrorPath) {
    // An HTTP error keeps its status but not its body: the server sends "not here", yet Data() is
    // empty and the message is built from the code.
    Outcome notFound;
    Start(HttpClientBuilder().Path("missing"), notFound);
    ASSERT_TRUE(Done(notFound));
    Settle();
    EXPECT_EQ(notFound.error, 1);
    EXPECT_EQ(notFound.success, 0);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.data, "");
    EXPECT_EQ(notFound.errorMsg, "HTTP 404");

    // Here no HTTP answer exists at all, so the status is 0. The message only has to be non-empty,
    // as its wording is not fixed by this test.
    Outcome refused;
    Start(HttpClientBuilder("http://127.0.0.1:1").Path("x"), refused);
    ASSERT_TRUE(Done(refused));
    EXPECT_EQ(refused.error, 1);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.errorMsg.empty());
    Settle();
    EXPECT_EQ(host->GetComponent<HttpClient>(), nullptr);
}

TEST_F(HttpClientTest, PostAndPutSendTheirBodiesAndHeaders) {
    // OnPost runs once for this POST, and the PUT further down expects zero. The integer header
    // value is sent as the text "42", and the explicit content type replaces the JSON default.
    Outcome post;
    Start(HttpClientBuilder()
              .Path("post")
              .Method(HttpMethod::Post)
              .Body(R"({"a":1})")
              .Header("X-Id", 42)
              .ContentType("text/plain"),
          post);
    ASSERT_TRUE(Done(post));
    EXPECT_EQ(post.post, 1);
    auto r = server.Requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.body, R"({"a":1})");
    EXPECT_EQ(r.Header("X-Id"), "42");
    EXPECT_EQ(r.Header("Content-Type"), "text/plain");

    // The empty content type clears the JSON default so that the multipart type can be sent. Only
    // its start is compared, because a boundary parameter follows it.
    Outcome form;
    Start(HttpClientBuilder()
              .Path("form")
              .Method(HttpMethod::Post)
              .MultiPartBody({"f", "v", "", ""})
              .ContentType(""),
          form);
    ASSERT_TRUE(Done(form));
    r = server.Requests().back();
    EXPECT_EQ(r.Header("Content-Type").rfind("multipart/form-data", 0), 0u);
    EXPECT_NE(r.body.find("name=\"f\""), std::string::npos);

    // When both are set, Bytes wins over Body. The two-byte payload begins with a zero byte, so it
    // also shows that the length is kept.
    Outcome put;
    Start(HttpClientBuilder()
              .Path("put")
              .Method(HttpMethod::Put)
              .Bytes(std::string("\0\1", 2))
              .Body("not sent"),
          put);
    ASSERT_TRUE(Done(put));
    r = server.Requests().back();
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.body, std::string("\0\1", 2));
    EXPECT_EQ(put.post, 0);
}

// A POST without a body or form ends through the normal error callback and the client is still
// removed, but the request count stays at zero.
TEST_F(HttpClientTest, APostWithNothingToSendFailsWithoutReachingTheServer) {
    Outcome out;
    Start(HttpClientBuilder().Path("post").Method(HttpMethod::Post), out);
    ASSERT_TRUE(Done(out));
    EXPECT_EQ(out.error, 1);
    EXPECT_EQ(out.errorMsg, HttpClient::kNoPostBody);
    Settle();
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(host->GetComponent<HttpClient>(), nullptr);
}

// With IsEncode set, the raw bytes ff 00 01 reach the callback as the text "/wAB", so a zero byte
// in an answer cannot cut it short.
TEST_F(HttpClientTest, EncodedBodiesArriveAsBase64) {
    Outcome out;
    Start(HttpClientBuilder().Path("bytes"), out, true);
    ASSERT_TRUE(Done(out));
    EXPECT_EQ(out.data, CorvelUtil::Base64Encode(std::string("\xff\x00\x01", 3)));
}

TEST_F(HttpClientTest, DestroyingTheObjectAbandonsTheRequest) {
    auto* owner = world->CreateGameObject("Owner");
    Outcome out;
    HttpClient* c = HttpClient::Create(owner, HttpClientBuilder().Path("slow"));
    c->OnSuccess = [&] { ++out.success; };
    c->OnError = [&] { ++out.error; };
    c->Request();
    // Waiting for the server to see the request makes sure that it is really in flight when its
    // owner is destroyed. Neither callback may run afterwards, and no web request may be left
    // over.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));
    world->Destroy(owner);
    Settle();
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 0u);
    EXPECT_EQ(out.success + out.error, 0);
}

TEST_F(HttpClientTest, SeveralClientsOnOneObjectFinishIndependently) {
    Outcome a, b;
    Start(HttpClientBuilder().Path("a"), a);
    Start(HttpClientBuilder().Path("missing-b"), b);
    // Both outcomes must be awaited, since the order in which the two answers arrive is not fixed.
    // One succeeds and the other gets the 404, which shows that callbacks and results are not
    // mixed up between clients on the same object.
    ASSERT_TRUE(StepUntil([&] { return a.success + a.error > 0 && b.success + b.error > 0; }));
    EXPECT_EQ(a.success, 1);
    EXPECT_EQ(b.error, 1);
    Settle();
    EXPECT_TRUE(host->GetComponents<HttpClient>().empty());
}

} // namespace

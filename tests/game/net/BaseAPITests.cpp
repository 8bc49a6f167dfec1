/*
 * Runs BaseAPI against a local HTTP server and checks which callback fires, with what text, and
 * what ends up in the cache. A test sets the body for a path in answers, builds an api whose
 * callbacks append to an Outcome, sends the request and steps the host until a result arrives.
 * Cache age is driven by the fixture's own clock value, so expiry is tested without waiting. Later
 * requests in a test often depend on the cache entry left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/net/BaseAPI.h"
#include "game/net/HttpClient.h"
#include "game/net/NetFixture.h"
#include "game/net/SimpleCache.h"
#include "game/platform/ByteShiftCodec.h"
#include "support/LogCapture.h"

using testutil::LocalHttpServer;

namespace {

// A concrete API as the game would write one: GET of a path with optional parameters.
class TestAPI : public BaseAPI {
public:
    using BaseAPI::BaseAPI;
    // The two parameters are added only when vid is given, so Get("p") sends a bare path.
    void Get(const std::string& path, const std::string& vid = "") {
        HttpClientBuilder b;
        b.Path(path);
        if (!vid.empty())
            b.Param("vid", vid).Param("lang", "en");
        SendRequest(std::move(b));
    }
};

class BaseAPITest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // The lambda reads the member on each call, so a test moves the cache's time simply by
        // changing now.
        SimpleCache::SetClock([this] { return now; });
        server.SetHandler([this](const LocalHttpServer::Request& req) {
            LocalHttpServer::Response res;
            // The query is cut off before the lookup, so "/c?vid=1" and "/c?vid=2" both get the
            // answer stored for "/c". Without a question mark, find returns npos and the whole
            // target is kept.
            std::string path = req.target.substr(0, req.target.find('?'));
            if (path == "/missing")
                res.status = 404;
            else if (path == "/slow")
                res.delayMs = 5000;
            else
                res.body = answers.count(path) ? answers.at(path) : R"({"data":1})";
            return res;
        });
    }

    struct Outcome {
        std::vector<std::string> success, restored, errors;
        int posts = 0;
        // posts is left out on purpose of the sum, which counts only the three ways a request can
        // end.
        size_t count() const { return success.size() + restored.size() + errors.size(); }
    };

    // The callbacks hold out by reference, so the Outcome must stay alive for as long as the api
    // can still call back. Errors are stored as message/code, for example "x/3".
    std::unique_ptr<TestAPI> MakeApi(Outcome& out) {
        auto api = std::make_unique<TestAPI>(host);
        api->OnSuccess = [&out](const std::string& t) { out.success.push_back(t); };
        api->OnCacheRestore = [&out](const std::string& t) { out.restored.push_back(t); };
        api->OnError = [&out](const std::string& m, int c) {
            out.errors.push_back(m + "/" + std::to_string(c));
        };
        api->OnPost = [&out] { ++out.posts; };
        return api;
    }

    // Returns false if the expected number of results doesn't arrive in time. Settle runs before
    // the caller compares the vectors, so a second callback arriving during it shows up as an
    // extra entry.
    bool Finish(const Outcome& out, size_t expected = 1) {
        bool ok = StepUntil([&] { return out.count() >= expected; });
        Settle();
        return ok;
    }

    std::map<std::string, std::string> answers;
    int64_t now = 1'700'000'000;
};

TEST_F(BaseAPITest, EnvelopeOutcomes) {
    struct Case {
        const char* body;
        std::vector<std::string> success, errors;
        bool cached;
    };
    // A missing code counts as success, and a code given as text is accepted if it is a number:
    // "4" becomes 4, while "many" is a parse error. Valid JSON that isn't an object, such as
    // [1,2], is a parse error too. Only the successful answers are expected in the cache.
    const Case cases[] = {
        {R"({"data":{"x":1}})", {R"({"data":{"x":1}})"}, {}, true}, // no "code": success
        {R"({"code":0,"data":2})", {R"({"code":0,"data":2})"}, {}, true},
        {R"({"code":3,"msg":"x"})", {}, {"x/3"}, false},
        {R"({"code":"4","msg":"text code"})", {}, {"text code/4"}, false},
        {"", {}, {"Data is empty!/0"}, false},
        {"{not json", {}, {"Parse error/0"}, false},
        {"[1,2]", {}, {"Parse error/0"}, false},
        {R"({"code":"many"})", {}, {"Parse error/0"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Each case gets its own path; with a shared one, an answer cached by an earlier case
        // could be returned instead of the server's.
        std::string path = "/case" + std::to_string(++n);
        answers[path] = c.body;
        Outcome out;
        auto api = MakeApi(out);
        api->IsSaveCache = true;
        api->Get(path.substr(1));
        ASSERT_TRUE(Finish(out));
        EXPECT_EQ(out.success, c.success);
        EXPECT_EQ(out.errors, c.errors);
        // A builder with the same path yields the same cache file name, which is how the test
        // finds the entry the api wrote.
        HttpClientBuilder b;
        b.Path(path.substr(1));
        EXPECT_EQ(SimpleCache::Instance().isCacheExpiredOrNotExit(BaseAPI::GetCacheFileName(b)), !c.cached);
    }
}

TEST_F(BaseAPITest, AParseErrorClearsTheCachedCopyAndIsReported) {
    answers["/p"] = R"({"v":1})";
    Outcome first;
    auto api = MakeApi(first);
    api->IsSaveCache = true;
    api->Get("p");
    ASSERT_TRUE(Finish(first));
    ASSERT_EQ(first.success.size(), 1u);

    answers["/p"] = "<html>oops</html>";
    Outcome second;
    api = MakeApi(second);
    api->IsSaveCache = true;
    // Needed because the first answer is still fresh: without it the cached copy would be used and
    // the broken body would never be fetched.
    api->ForceRequest = true;
    api->Get("p");
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(second.errors, std::vector<std::string>{"Parse error/0"});
    EXPECT_EQ(realTimeEvents, std::vector<std::string>{"api|parse error|"});
    HttpClientBuilder b;
    b.Path("p");
    EXPECT_TRUE(SimpleCache::Instance().isCacheExpiredOrNotExit(BaseAPI::GetCacheFileName(b)));
}

TEST_F(BaseAPITest, AFreshCachedAnswerIsUsedWithoutTheNetwork) {
    Outcome first;
    auto api = MakeApi(first);
    api->IsSaveCache = true;
    api->Expired = 100;
    api->Get("c", "1");
    ASSERT_TRUE(Finish(first));
    ASSERT_EQ(server.RequestCount(), 1u);

    // Another "vid", same entry; answered at once from disk.
    Outcome second;
    api = MakeApi(second);
    api->IsSaveCache = true;
    LogCapture log;
    api->Get("c", "2");
    // Checked right after Get, with no stepping in between, so a restore must happen inside the
    // call. The text carries the newline that the cache file ends with; an answer from the network
    // has none.
    EXPECT_EQ(second.restored, std::vector<std::string>{"{\"data\":1}\n"});
    EXPECT_TRUE(log.Contains("CacheRestore>>>>>>>{\"data\":1}"));
    Settle();
    EXPECT_EQ(server.RequestCount(), 1u);

    // Forced: to the network, and the entry is refreshed.
    answers["/c"] = R"({"data":2})";
    Outcome forced;
    api = MakeApi(forced);
    api->IsSaveCache = true;
    api->ForceRequest = true;
    api->Get("c", "3");
    ASSERT_TRUE(Finish(forced));
    EXPECT_EQ(forced.success, std::vector<std::string>{R"({"data":2})"});
    EXPECT_EQ(server.RequestCount(), 2u);

    // Once expired, the network again.
    now += SimpleCache::DEFAULT_CACHE_TIME + 1;
    Outcome late;
    api = MakeApi(late);
    api->IsSaveCache = true;
    api->Get("c", "4");
    ASSERT_TRUE(Finish(late));
    EXPECT_EQ(late.success.size(), 1u);
    EXPECT_EQ(server.RequestCount(), 3u);
}

TEST_F(BaseAPITest, EncryptedAndEncodedAnswersAreDecodedButCachedAsReceived) {
    const std::string plain = R"({"data":"secret"})";
    answers["/e"] = ByteShiftCodec::eudd(plain);
    Outcome out;
    auto api = MakeApi(out);
    api->IsSaveCache = true;
    api->IsEncrypted = true;
    api->Get("e");
    ASSERT_TRUE(Finish(out));
    EXPECT_EQ(out.success, std::vector<std::string>{plain});
    HttpClientBuilder b;
    b.Path("e");
    // The cache keeps the encoded text plus its final newline, not the decoded form handed to
    // OnSuccess. Whoever reads the entry directly therefore has to decode it.
    EXPECT_EQ(SimpleCache::Instance().ReadCache(BaseAPI::GetCacheFileName(b)).value_or(""),
              ByteShiftCodec::eudd(plain) + "\n");
}

TEST_F(BaseAPITest, TheDeviceHeaderIsSentButNeverLogged) {
    deviceHeader = "opaque-device-info-123";
    LogCapture log;
    Outcome out;
    auto api = MakeApi(out);
    api->Get("missing");
    ASSERT_TRUE(Finish(out));
    // An HTTP failure is reported with code 0; the status appears only in the message.
    EXPECT_EQ(out.errors, std::vector<std::string>{"HTTP 404/0"});
    EXPECT_TRUE(log.Contains("Error>>>>>>>HTTP 404"));
    EXPECT_EQ(server.Requests().back().Header("Basic-Info"), deviceHeader);
    EXPECT_FALSE(log.Contains(deviceHeader));

    // A header value that would inject lines is left out rather than sent.
    deviceHeader = "a\r\nX-Evil: 1";
    Outcome second;
    api = MakeApi(second);
    api->Get("ok");
    ASSERT_TRUE(Finish(second));
    EXPECT_FALSE(server.Requests().back().HasHeader("Basic-Info"));
    EXPECT_FALSE(server.Requests().back().HasHeader("X-Evil"));
}

TEST_F(BaseAPITest, AnAnswerForAnApiThatIsGoneIsDropped) {
    Outcome out;
    auto api = MakeApi(out);
    api->Get("ok");
    api.reset(); // the caller went away while its request was in flight
    ASSERT_TRUE(
        StepUntil([&] { return server.RequestCount() == 1 && host->GetComponent<HttpClient>() == nullptr; }));
    Settle();
    EXPECT_EQ(out.count(), 0u);
}

} // namespace

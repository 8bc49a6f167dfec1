/*
 * Checks how the game learns the server's time and keeps it running. A time arrives either as a
 * text message from the native host or through a request to the local server, whose answer the
 * host decodes. SyncData stores it as a base and adds the seconds its stopwatch has counted since
 * then. The fixture drives that stopwatch through the watch field and the server through answer
 * and fail. The synced time is static, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/host/Host.h"
#include "game/net/ApiSynctime.h"
#include "game/net/HttpClient.h"
#include "game/net/NetFixture.h"
#include "game/net/SyncData.h"
#include "game/player/CPlayerPrefs.h"
#include "game/util/CorvelUtil.h"
#include "game/util/TimeUtil.h"

using Foundation::TimeUtil;
using testutil::LocalHttpServer;

namespace {

class SyncDataTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        SyncData::ResetSync();
        SyncData::SetStopwatchClock([this] { return watch; });
        server.SetHandler([this](const LocalHttpServer::Request& req) {
            LocalHttpServer::Response res;
            // The path is checked before the failure switch, so a request to a wrong address
            // always shows up as 404. Both fields are read when a request arrives, so they must be
            // set before it is sent.
            if (req.target != "/config/tssca")
                res.status = 404;
            else if (fail)
                res.status = 500;
            else
                res.body = answer;
            return res;
        });
    }
    // The stopwatch handler points into this fixture, so it is removed before the base class tears
    // down the rest.
    void TearDown() override {
        SyncData::ResetSync();
        SyncData::SetStopwatchClock({});
        NetFixture::TearDown();
    }

    static int64_t DeviceNow() { return TimeUtil::GetCurrentUnixTimeStamp(); }

    // Asks the server through the singleton and waits for the answer to be handled.
    void RequestFromServer(SyncData* sync) {
        // The server's count keeps growing over several requests in one test, so a new request is
        // recognised by comparing with the count from before.
        size_t before = server.RequestCount();
        sync->Request();
        ASSERT_TRUE(StepUntil([&] { return server.RequestCount() > before; }));
        // A client removes itself only after its answer was handled, so its absence marks the end.
        // Both objects are checked because the client may sit on either one.
        ASSERT_TRUE(StepUntil([&] {
            return host->GetComponent<HttpClient>() == nullptr &&
                   sync->gameObject()->GetComponent<HttpClient>() == nullptr;
        }));
        Settle();
    }

    double watch = 100.0;
    std::string answer;
    bool fail = false;
};

TEST_F(SyncDataTest, BeforeAnyTimeArrivesTheDeviceClockAnswers) {
    // The device clock is read before and after, since it can tick between two calls; the result
    // has to lie between the readings.
    int64_t before = DeviceNow();
    int32_t server = SyncData::GetServerTimestamp();
    EXPECT_GE(server, before);
    EXPECT_LE(server, DeviceNow());
    // Until a time has been synced, no source is registered with the game's time helpers, and they
    // stay on the device clock.
    EXPECT_FALSE(TimeUtil::HasServerTimestampSource());
    auto local = SyncData::ServerTime();
    auto deviceLocal = TimeUtil::UnixTimeStampToDateTime(DeviceNow());
    EXPECT_LE(std::chrono::abs(deviceLocal - local), std::chrono::seconds(1));
}

TEST_F(SyncDataTest, ASyncedTimeAdvancesByTheStopwatchOnly) {
    auto* sync = SyncData::Instance();
    ASSERT_TRUE(sync->OnTimestampSynced("1000000000"));
    EXPECT_EQ(SyncData::syncedTimestamp, 1000000000);
    EXPECT_EQ(SyncData::GetServerTimestamp(), 1000000000);

    struct Step {
        double elapsed;
        int32_t expected;
    };
    // Fractions round to the nearest second, halves to even.
    for (Step s : {Step{0.4, 1000000000}, Step{0.5, 1000000000}, Step{1.5, 1000000002}, Step{2.5, 1000000002},
                   Step{3600.6, 1000003601}}) {
        // The time was synced while the watch stood at 100, so only the difference counts. 1.5 and
        // 2.5 seconds both add 2, and 3600.6 adds 3601.
        watch = 100.0 + s.elapsed;
        EXPECT_EQ(SyncData::GetServerTimestamp(), s.expected) << s.elapsed;
    }
    // The game's own clock helpers and stored-date fallbacks follow it.
    EXPECT_EQ(TimeUtil::GetServerTimestamp(), 1000003601);
    EXPECT_EQ(SyncData::ServerTime(), TimeUtil::UnixTimeStampToDateTime(1000003601));
    // A date that was never stored falls back to the server time, not to the device clock.
    auto fallback = CPlayerPrefs::GetDateTime("never-stored-key");
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(fallback.time_since_epoch()).count(),
              1000003601);

    // A later time replaces the base and restarts the stopwatch.
    ASSERT_TRUE(sync->OnTimestampSynced("2000000000"));
    // The watch now stands 3610.6 seconds after the first sync. The exact result of 10 added
    // seconds shows that the stopwatch was restarted; otherwise 3611 would be added.
    watch += 10;
    EXPECT_EQ(SyncData::GetServerTimestamp(), 2000000010);
}

TEST_F(SyncDataTest, TextThatIsNotAWholeNumberIsIgnored) {
    auto* sync = SyncData::Instance();
    ASSERT_TRUE(sync->OnTimestampSynced("1500000000"));
    // Empty text, trailing letters, a fraction, a leading space and a number too large are all
    // refused as a whole. Nothing is parsed in part, so "12x" does not become 12, and the earlier
    // time stays.
    for (const char* bad : {"", "12x", "1.5", " 12", "99999999999999999999"})
        EXPECT_FALSE(sync->OnTimestampSynced(bad)) << bad;
    EXPECT_EQ(SyncData::syncedTimestamp, 1500000000);
}

TEST_F(SyncDataTest, TheHostIsAskedAtStartAndItsAnswerArrivesByName) {
    auto* sync = SyncData::Instance();
    // The object's name is part of the contract, because the host addresses its message by object
    // name and method name.
    EXPECT_EQ(sync->gameObject()->name(), "SyncData");
    // The host is asked when the object starts, which needs one stepped frame.
    world->Step(engine::World::kFixedStep);
    EXPECT_EQ(syncTimeCalls, 1);
    engine::Host::SetMessageDelivery(&engine::Host::DeliverToCurrentWorld);
    EXPECT_TRUE(engine::Host::SendMessage("SyncData", "OnTimestampSynced", "1234567890"));
    EXPECT_EQ(SyncData::GetServerTimestamp(), 1234567890);
}

TEST_F(SyncDataTest, TheServerPathStoresItsTimeOrFallsBack) {
    struct Case {
        const char* name;
        std::string decoded; // what the host's decoding gives
        bool fail;           // the server answers 500
        int64_t expected;    // 0: the device clock, -1: unchanged
    };
    const Case cases[] = {
        {"number", R"({"data":{"ts":1600000000}})", false, 1600000000},
        {"decimal text", R"({"data":{"ts":"1600000001"}})", false, 1600000001},
        {"no data member: unchanged", R"({"other":1})", false, -1},
        {"ts not a number: device clock", R"({"data":{"ts":"soon"}})", false, 0},
        {"ts missing: device clock", R"({"data":{}})", false, 0},
        {"not JSON: device clock", "garbage", false, 0},
        {"nothing decoded: device clock", "", false, 0},
        {"server error: device clock", "", true, 0},
    };
    auto* sync = SyncData::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the small value 42, so "unchanged" can be told apart from a time
        // taken from the device clock.
        SyncData::ResetSync();
        sync->OnTimestampSynced("42");
        eudArgs.clear();
        // The server sends the same text in each case. What differs is eudAnswer, the text the
        // host returns as the decoded form, and that is what gets parsed.
        answer = R"({"code":0,"data":"scrambled"})";
        eudAnswer = c.decoded;
        fail = c.fail;
        int64_t before = DeviceNow();
        RequestFromServer(sync);
        if (c.expected > 0) {
            EXPECT_EQ(SyncData::syncedTimestamp, c.expected);
        } else if (c.expected < 0) {
            EXPECT_EQ(SyncData::syncedTimestamp, 42);
        } else {
            // The fallback has no exact value, so it is held between the clock readings taken
            // before the request and after it.
            EXPECT_GE(SyncData::syncedTimestamp, before);
            EXPECT_LE(SyncData::syncedTimestamp, DeviceNow());
        }
        if (!c.fail) { // the host decodes the whole answer text
            // Comparing the whole list also proves that decoding was asked for exactly once, with
            // the complete body in Base64 and not just its data member.
            EXPECT_EQ(eudArgs, std::vector<std::string>{CorvelUtil::Base64Encode(answer)});
        }
    }
    auto r = server.Requests().back();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
}

TEST_F(SyncDataTest, TheTimeRequestIsNeverCached) {
    // Built directly rather than through SyncData, so the flags are seen as the constructor leaves
    // them. An old answer from the cache would carry an old time.
    ApiSynctime api(host);
    EXPECT_FALSE(api.IsSaveCache);
    EXPECT_TRUE(api.ForceRequest);
    EXPECT_EQ(ApiSynctime::MakeRequest().Build(false), server.BaseUrl() + "/config/tssca");
}

} // namespace

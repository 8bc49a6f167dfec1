#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/util/ScopedTimeZone.h"
#include "game/util/Utils.h"
#include "support/LogCapture.h"

namespace {

// A minimal vector with the operations the curve helpers need.
struct V2 {
    float x = 0, y = 0;
    V2 operator*(float k) const { return {x * k, y * k}; }
    V2 operator+(const V2& o) const { return {x + o.x, y + o.y}; }
};

} // namespace

TEST(Utils, FormatByTypeShowsEachKind) {
    struct Case {
        float value;
        ValueFormatType type;
        const char* expected;
    };
    const Case cases[] = {
        {0.25f, ValueFormatType::Percentage, "25%"},
        {1.5f, ValueFormatType::NegativeSecond, "-1.5s"},
        {3.0f, ValueFormatType::None, "3"},
        {2.5f, ValueFormatType::Second, "2.5s"},
        {0.1f, ValueFormatType::NegativePercentage, "-10%"},
        {-0.5f, ValueFormatType::NegativeNone, "0.5"},
        {0.15f, ValueFormatType::Percentage, "15%"},       // float noise stays below 7 digits
        {1.0f / 3.0f, ValueFormatType::None, "0.3333333"}, // at most 7 significant digits
        {1234567.8f, ValueFormatType::None, "1234568"},
        {12345678.0f, ValueFormatType::None, "1.234568E+07"}, // too many digits: scientific
        {0.0001f, ValueFormatType::Second, "0.0001s"},
        {0.00001f, ValueFormatType::None, "1E-05"},
        {0.0f, ValueFormatType::NegativePercentage, "0%"}, // never "-0%"
        {0.0f, ValueFormatType::NegativeSecond, "0s"},
        {2.0f, static_cast<ValueFormatType>(42), "2"}, // a kind a table got wrong shows the plain value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Utils::FormatByType(c.value, c.type), c.expected);
    }
}

TEST(Utils, FormatGeneralNamesTheSpecialValues) {
    EXPECT_EQ(Utils::FormatGeneral(std::nan("")), "NaN");
    EXPECT_EQ(Utils::FormatGeneral(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(Utils::FormatGeneral(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(Utils::FormatGeneral(-1e-30, 7), "-1E-30");
    EXPECT_EQ(Utils::FormatGeneral(0.1, 15), "0.1");
}

TEST(Utils, FormatNumberWithCommaGroupsThousands) {
    struct Case {
        int64_t num;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {-999, "-999"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::FormatNumberWithComma(c.num), c.expected);
}

TEST(Utils, Unix2TimeGivesTheLocalDate) {
    {
        ScopedTimeZone tz(ScopedTimeZone::UTC);
        EXPECT_EQ(Utils::Unix2Time(0), "1970-01-01");
        EXPECT_EQ(Utils::Unix2Time(86399), "1970-01-01");
        EXPECT_EQ(Utils::Unix2Time(1672444800), "2022-12-31");
    }
    {
        ScopedTimeZone tz(ScopedTimeZone::PLUS8);
        EXPECT_EQ(Utils::Unix2Time(57599), "1970-01-01"); // 23:59:59 local
        EXPECT_EQ(Utils::Unix2Time(57600), "1970-01-02");
    }
    {
        // 2021-07-01 04:30 UTC is 00:30 daylight time: the offset of that day counts, not the one of 1970.
        ScopedTimeZone tz(ScopedTimeZone::EASTERN);
        EXPECT_EQ(Utils::Unix2Time(1625113800), "2021-07-01");
    }
}

TEST(Utils, TimeStampsFollowTheClock) {
    double millis = Utils::GetTimeStampMillisecond();
    int64_t seconds = std::stoll(Utils::GetTimeStamp());
    EXPECT_NEAR(static_cast<double>(seconds), millis / 1000.0, 2.0);
    EXPECT_GT(seconds, 1600000000); // after 2020: really the Unix clock, not some other epoch
}

TEST(Utils, CurvePointsFollowTheQuadraticFormula) {
    V2 p0{0, 0}, p1{1, 2}, p2{2, 0};
    V2 mid = Utils::CalculateCubicBezierPoint(0.5f, p0, p1, p2);
    EXPECT_FLOAT_EQ(mid.x, 1.0f); // 0.25*0 + 0.5*1 + 0.25*2
    EXPECT_FLOAT_EQ(mid.y, 1.0f); // 0.5*2
    V2 start = Utils::CalculateCubicBezierPoint(0.0f, p0, p1, p2);
    EXPECT_FLOAT_EQ(start.x, 0.0f);
}

TEST(Utils, BezierListLeavesOutTheStartAndEndsAtTheEnd) {
    V2 start{0, 0}, control{2, 4}, end{4, 0};
    auto points = Utils::GetBeizerList(start, control, end, 4);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points.back().x, end.x);
    EXPECT_FLOAT_EQ(points.back().y, end.y);
    EXPECT_FLOAT_EQ(points.front().x, 1.0f); // t = 1/4: 2*(3/4)*(1/4)*2 + (1/16)*4
    EXPECT_FLOAT_EQ(points.front().y, 1.5f); // 2*(3/4)*(1/4)*4
    EXPECT_TRUE(Utils::GetBeizerList(start, control, end, 0).empty());
    EXPECT_TRUE(Utils::GetBeizerList(start, control, end, -3).empty());
}

TEST(Utils, MatchWidthOrHeightSwitchesAtSevenTenths) {
    EXPECT_FLOAT_EQ(Utils::GetAspectRatio(1080, 1920), 0.5625f);
    EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(1080, 1920), 0.0f); // tall phone: match width
    EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(1536, 2048), 1.0f); // tablet at 0.75: match height
    EXPECT_FLOAT_EQ(Utils::GetMatchWidthOrHeight(700, 1000), 1.0f);  // exactly 0.7
    EXPECT_FLOAT_EQ(Utils::GetAspectRatio(100, 0), 0.0f);            // no screen yet
}

TEST(Utils, LogWritesEveryItemFollowedByASpace) {
    LogCapture capture;
    Utils::Log("wave", 3, 1.5f, true, std::string("end"));
    EXPECT_TRUE(capture.Contains("wave 3 1.5 True end "));
}

/*
 * Pins down how TimeUtil formats durations, reads its clocks and does calendar arithmetic. Most
 * inputs are fixed Unix times, so the results depend only on the time zone, which ScopedTimeZone
 * sets for the length of a block. Tests that read the real clock check a tolerance or a range
 * instead. Weeks of the year and days follow the local calendar, while IsSameWeek runs on a fixed
 * UTC boundary.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "game/util/ScopedTimeZone.h"
#include "game/util/TimeUtil.h"

using Foundation::LocalDateTime;
using Foundation::TimeUtil;
using namespace std::chrono;

namespace {

// Builds a wall-clock time with no zone attached. The time of day is added as durations, so an
// hour past 23 would carry into the next day.
LocalDateTime Local(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return local_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

} // namespace

TEST(TimeUtil, ClockFormats) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // 3725 is 1*3600 + 2*60 + 5, hence "01:02:05". The largest unit shown grows past two digits
    // instead of wrapping, fractions are cut off rather than rounded, and negative input shows as
    // zero.
    const Case cases[] = {
        {TimeUtil::TimeFormatInHrsMinSec(3725), "01:02:05"},
        {TimeUtil::TimeFormatInMinSec(59), "00:59"},
        {TimeUtil::TimeFormatInMinSec(59.9f), "00:59"}, // a countdown shows whole seconds left
        {TimeUtil::TimeFormatInMinSec(600), "10:00"},
        {TimeUtil::TimeFormatInMinSec(6000), "100:00"},
        {TimeUtil::TimeFormatInMinSec(-3), "00:00"},
        {TimeUtil::TimeFormatInHrsMinSec(0), "00:00:00"},
        {TimeUtil::TimeFormatInHrsMinSec(90000), "25:00:00"}, // hours are not wrapped at a day
        {TimeUtil::TimeFormatInHrsMin(3725), "01:02"},
        {TimeUtil::TimeFormatInHrsMin(-60), "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(TimeUtil, DeviceAndServerClocks) {
    // Each call reads the clock at its own moment and the others count whole seconds, so the
    // values are compared within 2 seconds, not for equality.
    double millis = TimeUtil::GetCurrentUnixTimeStampMil();
    EXPECT_NEAR(TimeUtil::GetCurrentUnixTimeStamp(), millis / 1000.0, 2.0);
    EXPECT_NEAR(std::stod(TimeUtil::GetCurrentUnixTimeStampStr()), millis / 1000.0, 2.0);

    // Until the server time is plugged in, the device clock answers.
    EXPECT_NEAR(TimeUtil::GetServerTimestamp(), TimeUtil::GetCurrentUnixTimeStamp(), 2);
    TimeUtil::SetServerTimestampSource([] { return 1700000000; });
    EXPECT_EQ(TimeUtil::GetServerTimestamp(), 1700000000);
    // The source is shared state that lasts until it is replaced; null brings back the device
    // clock, also for tests that run later.
    TimeUtil::SetServerTimestampSource(nullptr);
    EXPECT_NEAR(TimeUtil::GetServerTimestamp(), TimeUtil::GetCurrentUnixTimeStamp(), 2);
}

TEST(TimeUtil, DateTimeConversionsUseTheZoneOfTheMoment) {
    {
        ScopedTimeZone tz(ScopedTimeZone::PLUS8);
        EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(0), Local(1970, 1, 1, 8));
        EXPECT_EQ(TimeUtil::UnixTimeStampToDateTimeUTC(0), sys_seconds{});
        // Midnight of January 2 at UTC+8 is 16:00 UTC on January 1: 16 * 3600 = 57600.
        EXPECT_EQ(TimeUtil::ConverToUnixTimestamp(Local(1970, 1, 2)), 57600);
    }
    // The block above has ended, so the first zone was already undone before this one saves and
    // replaces TZ.
    ScopedTimeZone tz(ScopedTimeZone::EASTERN);
    EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(1625113800), Local(2021, 7, 1, 0, 30)); // daylight time
    EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(1609459200), Local(2020, 12, 31, 19));  // standard time
    // 1615698000 and 1636257600 are local midnight on the two days the clocks change in 2021. The
    // offset has to be the one in force at that moment, not the one later that day.
    for (int64_t t : {0LL, 1615698000LL, 1625113800LL, 1636257600LL, 1700000000LL})
        EXPECT_EQ(TimeUtil::ConverToUnixTimestamp(TimeUtil::UnixTimeStampToDateTime(t)), t);
    // A UTC time keeps its own type, so converting it back ignores the zone; read as local time it
    // would come out five hours off.
    EXPECT_EQ(TimeUtil::ConverToUnixTimestamp(TimeUtil::UnixTimeStampToDateTimeUTC(1700000000)), 1700000000);
}

TEST(TimeUtil, WeekOfYearStartsOnSunday) {
    ScopedTimeZone tz(ScopedTimeZone::UTC);
    struct Case {
        int64_t time;
        int week;
    };
    // Week 1 runs from January 1 to the first Saturday, however short. In 2022 that is one day,
    // and the other 364 days fill 52 weeks, so December 31 is in week 53.
    const Case cases[] = {
        {1672531200, 1},  // Sun 2023-01-01
        {1673092800, 1},  // Sat 2023-01-07
        {1673136000, 2},  // Sun 2023-01-08
        {1640995200, 1},  // Sat 2022-01-01: a one-day first week
        {1641081600, 2},  // Sun 2022-01-02
        {1672444800, 53}, // Sat 2022-12-31
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::GetCurrentWeekOfYear(c.time), c.week) << c.time;
    int now = TimeUtil::GetCurrentWeekOfYear();
    EXPECT_GE(now, 1);
    // A leap year that starts on a Saturday reaches 54: one day, 52 full weeks and one more day.
    EXPECT_LE(now, 54);
}

TEST(TimeUtil, SameDayAndLaterFollowTheLocalCalendar) {
    const int64_t lastSecond = 57599, nextDay = 57600; // 1970-01-01 15:59:59 and 16:00 UTC
    {
        ScopedTimeZone tz(ScopedTimeZone::UTC);
        EXPECT_TRUE(TimeUtil::IsSameDay(lastSecond, nextDay));
        EXPECT_FALSE(TimeUtil::IsLater(nextDay, lastSecond));
    }
    ScopedTimeZone tz(ScopedTimeZone::PLUS8); // local midnight falls between them
    EXPECT_FALSE(TimeUtil::IsSameDay(lastSecond, nextDay));
    EXPECT_TRUE(TimeUtil::IsLater(nextDay, lastSecond));
    EXPECT_FALSE(TimeUtil::IsLater(lastSecond, nextDay));
    // IsLater compares days, not seconds: an hour apart on the same local day is not later.
    EXPECT_FALSE(TimeUtil::IsLater(nextDay, nextDay + 3600));
    EXPECT_FALSE(TimeUtil::IsSameDay(0, 365 * 86400)); // same day of the year, another year
}

TEST(TimeUtil, SameWeekTurnsOnSundayEightInTheMorningUtc) {
    const int64_t sundayBefore8 = 1673164799, sundayAt8 = 1673164800; // 2023-01-08
    // Saturday 2023-01-14 23:59 UTC, and the Sunday after it at 08:00 UTC, exactly 604800 seconds
    // after sundayAt8.
    const int64_t saturdayNight = 1673740740, nextSundayAt8 = 1673769600;
    ScopedTimeZone tz(ScopedTimeZone::EASTERN); // the local zone plays no part
    EXPECT_FALSE(TimeUtil::IsSameWeek(sundayBefore8, sundayAt8));
    EXPECT_TRUE(TimeUtil::IsSameWeek(sundayAt8, saturdayNight));
    EXPECT_TRUE(TimeUtil::IsSameWeek(saturdayNight, nextSundayAt8 - 1));
    EXPECT_FALSE(TimeUtil::IsSameWeek(sundayAt8, nextSundayAt8));
}

TEST(TimeUtil, CalculateDaysCountsCalendarDays) {
    struct Case {
        LocalDateTime end, start;
        int days;
    };
    // Only the dates are subtracted, end minus start, so two minutes across midnight count as 1
    // and 22 hours within a day as 0. An end before the start gives a negative count.
    const Case cases[] = {
        {Local(2023, 3, 1), Local(2023, 1, 1), 59},
        {Local(2023, 1, 2, 0, 1), Local(2023, 1, 1, 23, 59), 1}, // the time of day plays no part
        {Local(2023, 1, 1, 23), Local(2023, 1, 1, 1), 0},
        {Local(2024, 1, 1), Local(2023, 12, 31), 1},
        {Local(2021, 3, 1), Local(2020, 2, 29), 366}, // from a leap day into a common year
        {Local(2025, 6, 1), Local(2023, 6, 1), 731},
        {Local(2023, 1, 1), Local(2023, 1, 5), -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::CalculateDays(c.end, c.start), c.days);
}

TEST(TimeUtil, SecondsToTomorrowFollowsLocalMidnight) {
    {
        ScopedTimeZone tz(ScopedTimeZone::UTC);
        EXPECT_EQ(TimeUtil::SecondsToTomorrow(1672531200 + 3600), 82800);
        EXPECT_EQ(TimeUtil::SecondsToTomorrow(1672444800 + 86399), 1); // last second of the year
    }
    {
        ScopedTimeZone tz(ScopedTimeZone::PLUS8);
        EXPECT_EQ(TimeUtil::SecondsToTomorrow(0), 57600); // 08:00 local
    }
    ScopedTimeZone tz(ScopedTimeZone::EASTERN);
    // Both times are local midnight, so the result is the length of the whole day; adding a flat
    // 86400 would miss by an hour each way.
    EXPECT_EQ(TimeUtil::SecondsToTomorrow(1615698000), 82800); // spring forward: a 23-hour day
    EXPECT_EQ(TimeUtil::SecondsToTomorrow(1636257600), 90000); // fall back: a 25-hour day
    int now = TimeUtil::SecondsToTomorrow();
    EXPECT_GT(now, 0);
    // The upper bound is the 25-hour day, the longest in this zone.
    EXPECT_LE(now, 90000);
}

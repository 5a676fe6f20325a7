/*
 * Pins down how ShanghaiDate turns day texts, epoch milliseconds and instants into Shanghai
 * calendar days and back. Expected moments are written as UTC calendar values, so a Shanghai
 * midnight appears as 16:00 UTC of the day before, apart from summer time and the earliest years.
 * Three of the tests repeat their table under several machine zones, which MachineZone sets for
 * the whole process and resets when its scope ends; code reading local time on another thread
 * would see the change. The other tests walk the supported range day by day or probe its edges in
 * whatever zone is set.
 */
#include "data/ShanghaiDate.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

namespace vantrel {
namespace {

using namespace std::chrono;
using Instant = ShanghaiDate::Instant;

constexpr Instant utc(year_month_day day, milliseconds time = {})
{
    return Instant(sys_days(day) + time);
}

// The cast drops a part of a millisecond towards zero, which for an instant before 1970 means
// later; whole milliseconds pass through exactly.
std::int64_t ms(Instant instant)
{
    return duration_cast<milliseconds>(instant.time_since_epoch()).count();
}

// "yyyy-MM-dd", or "yyyyMMdd" without the dashes.
std::string dayText(sys_days day, bool dashed = true)
{
    const year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, dashed ? "%04d-%02u-%02u" : "%04d%02u%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// Runs the checks once in each of several machine time zones, set for the C library (TZ) and as
// ICU's default zone, so that nothing may lean on the zone of the machine.
class MachineZone {
public:
    // An unset TZ gives a null pointer, from which no string may be built, so it is kept as empty.
    // The old value is copied before set() overwrites it.
    explicit MachineZone(const char* zone) : previous_(std::getenv("TZ") ? std::getenv("TZ") : "") { set(zone); }
    // Unset and empty look alike here, so in both cases the process is left on UTC.
    ~MachineZone() { set(previous_.empty() ? "UTC" : previous_.c_str()); }

    // The hour of the day that the C library reads at the epoch in this zone.
    static int localHourAtEpoch()
    {
        const std::time_t epoch = 0;
        std::tm local{};
        localtime_r(&epoch, &local);
        // The epoch is 00:00 UTC, so this shows the zone's offset: 0 in UTC, 19 in New York, which
        // is five hours behind.
        return local.tm_hour;
    }

private:
    static void set(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        ::tzset();
        // ICU takes ownership of the new zone, so nothing is deleted here. tzset() above makes the
        // C library read TZ again; localtime_r alone need not do so.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
    }
    std::string previous_;
};

const char* const machineZones[] = {"UTC", "America/New_York", "Asia/Kolkata", "Pacific/Kiritimati"};

TEST(ShanghaiDate, ReadsDaysStrictly)
{
    const std::optional<Instant> none;
    const Instant fifth = utc(2024y / 1 / 4, 16h);
    // In 1678 Shanghai kept local mean time, 8:05:43 ahead of UTC and so 343 s more than eight
    // hours: 1678-01-02 starts at 15:54:17 UTC on 1 January.
    const struct {
        const char* text;
        std::optional<Instant> expected;
    } rows[] = {
        {"20240105", fifth},
        {"2024-01-05", fifth},
        {"2024-0105", fifth},
        {"2024-02-29", utc(2024y / 2 / 28, 16h)},
        {"1970-01-01", utc(1969y / 12 / 31, 16h)},
        {"2024/01/05", none},
        {"2024-1-5", none},
        {" 2024-01-05", none},
        {"2024-01-05 ", none},
        {"2024-02-30", none},
        {"2023-02-29", none},
        {"2024-13-01", none},
        {"2024-00-10", none},
        {"2024010x", none},
        {"latest", none},
        {"", none},
        // The year is four ASCII digits, and so is everything else.
        {"02e30105", none},
        {" 2e3-01-05", none},
        {"\t0240603", none},
        {"+0240603", none},
        {"2024-0\t-05", none},
        {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-05", none}, // full-width 2024
        {"202401051", none},
        // Only days the clock can hold.
        {"2261-12-31", utc(2261y / 12 / 30, 16h)},
        {"1678-01-02", utc(1678y / 1 / 1, 16h) - 343s},
        {"1678-01-01", utc(1677y / 12 / 31, 16h) - 343s},
        {"1677-12-31", none},
        {"2262-01-01", none},
        {"2263-01-01", none},
        {"9999-12-31", none},
        {"1677-09-21", none},
        {"0001-01-01", none},
        {"0000-01-01", none},
    };
    for (const char* zone : machineZones) {
        // The guard needs a name: an unnamed temporary would put the old zone back before the rows
        // ran.
        const MachineZone machine(zone);
        for (const auto& row : rows)
            EXPECT_EQ(ShanghaiDate::date(row.text), row.expected) << "date(\"" << row.text << "\") in " << zone;
    }
}

// Every day of the range reads back as itself (times before 1824 lie beyond 2^62 ns), and its start
// is the first instant of the day: the instant before it lies in the day before.
TEST(ShanghaiDate, EveryDayOfTheRangeReadsBackAsItself)
{
    std::optional<std::int64_t> previousStart;
    int count = 0;
    int faults = 0;
    for (sys_days day = sys_days(1678y / 1 / 1); day <= sys_days(2261y / 12 / 31); day += days{1}, ++count) {
        const std::string text = dayText(day);
        const auto start = ShanghaiDate::date(text);
        // For the first day there is no previous start to compare with, so the millisecond before
        // it must name no day at all.
        const bool sound = start && ShanghaiDate::dayOfMs(ms(*start)) == text &&
            (previousStart ? ShanghaiDate::startOfDayMs(*start - 1ms) == *previousStart
                           : !ShanghaiDate::dayOfMs(ms(*start) - 1));
        // Counts every fault but reports the first five, so that a broken conversion does not
        // print 213301 failures.
        if (!sound && ++faults <= 5)
            ADD_FAILURE() << text << " does not read back as itself";
        previousStart = start ? std::optional(ms(*start)) : std::nullopt;
    }
    EXPECT_EQ(faults, 0);
    // 1678 to 2261 are 584 years: 584 * 365 days and 141 leap days make 213301.
    EXPECT_EQ(count, 213'301);
}

// Summer time began at midnight on these days: the day starts at 01:00, 16:00 UTC the day before.
TEST(ShanghaiDate, DaysWhoseMidnightWasSkippedStartAtTheJump)
{
    const year_month_day skipped[] = {1919y / 4 / 13, 1940y / 6 / 1,  1941y / 3 / 15, 1942y / 1 / 31,
                                      1946y / 5 / 15, 1947y / 4 / 15, 1948y / 5 / 1,  1949y / 5 / 1};
    for (const auto day : skipped) {
        // Midnight at UTC+8, where the clock went straight to 01:00: for 1940-06-01 this is
        // 1940-05-31 16:00 UTC.
        const Instant jump = Instant(sys_days(day) - 8h);
        const std::string text = dayText(day);
        EXPECT_EQ(ShanghaiDate::date(text), jump) << text;
        EXPECT_EQ(ShanghaiDate::startOfDayMs(jump + 12h), ms(jump)) << text;
        EXPECT_EQ(ShanghaiDate::dayOfMs(ms(jump)), text);
        EXPECT_EQ(ShanghaiDate::dayOfMs(ms(jump) - 1), dayText(sys_days(day) - days{1}));
    }
}

// A text that names a day comes back with dashes; one that names none comes back unchanged, with
// no sign of the refusal.
TEST(ShanghaiDate, NormalizesDays)
{
    const struct {
        const char* text;
        const char* expected;
    } rows[] = {
        {"20240105", "2024-01-05"},
        {"2024-01-05", "2024-01-05"},
        {"20241231", "2024-12-31"},
        {"latest", "latest"},
        {"2024-02-30", "2024-02-30"},
        {"n/a", "n/a"},
        {"", ""},
        {"2263-01-01", "2263-01-01"},
        {"9999-12-31", "9999-12-31"},
        {"02e30105", "02e30105"},
        {"1700-12-31", "1700-12-31"},
        {"17001231", "1700-12-31"},
        {"1823-11-12", "1823-11-12"},
    };
    for (const char* zone : machineZones) {
        const MachineZone machine(zone);
        for (const auto& row : rows)
            EXPECT_EQ(ShanghaiDate::normalizeDay(row.text), row.expected) << row.text << " in " << zone;
    }
}

TEST(ShanghaiDate, MillisecondsBeyondTheClockNameNoDay)
{
    // 9.3e12 ms is 9.3e18 ns, past the 9.22e18 that 64 bits hold, and the int64 extremes would
    // overflow in the conversion unless the range is checked first.
    const struct {
        std::int64_t epochMs;
        std::optional<std::string> day;
    } rows[] = {
        {0, "1970-01-01"},
        {ms(utc(2261y / 12 / 31, 15h)), "2261-12-31"},
        {ShanghaiDate::latestMs, "2261-12-31"},
        {ShanghaiDate::latestMs + 1, std::nullopt},
        {ShanghaiDate::earliestMs, "1678-01-01"},
        {ShanghaiDate::earliestMs - 1, std::nullopt},
        {9'300'000'000'000, std::nullopt},
        {-9'300'000'000'000, std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ShanghaiDate::dayOfMs(row.epochMs), row.day) << row.epochMs;
        const auto instant = ShanghaiDate::instantOfMs(row.epochMs);
        // Asserted before the value is read: instantOfMs must accept the same milliseconds for
        // which dayOfMs names a day.
        ASSERT_EQ(instant.has_value(), row.day.has_value()) << row.epochMs;
        if (instant)
            EXPECT_EQ(ms(*instant), row.epochMs);
    }
}

TEST(ShanghaiDate, StartsDaysAtShanghaiMidnight)
{
    // The second row is 1 ms before the next midnight and must still read 23:59 of its own day.
    // 1970-01-01 00:00 UTC is 08:00 in Shanghai, so that day starts at -28800000 ms.
    const struct {
        Instant instant;
        std::int64_t expected;
        const char* day;
        const char* minute;
    } rows[] = {
        {utc(2024y / 1 / 4, 16h), ms(utc(2024y / 1 / 4, 16h)), "2024-01-05", "2024-01-05 00:00"},
        {utc(2024y / 1 / 5, 16h - 1ms), ms(utc(2024y / 1 / 4, 16h)), "2024-01-05", "2024-01-05 23:59"},
        {utc(2024y / 1 / 4, 16h - 1s), ms(utc(2024y / 1 / 3, 16h)), "2024-01-04", "2024-01-04 23:59"},
        {utc(1970y / 1 / 1), -8 * 3600 * 1000, "1970-01-01", "1970-01-01 08:00"},
        {utc(1969y / 12 / 31, 15h), ms(utc(1969y / 12 / 30, 16h)), "1969-12-31", "1969-12-31 23:00"},
        // Shanghai kept summer time in 1988: that day began at 23:00 UTC.
        {utc(1988y / 7 / 1, 6h), ms(utc(1988y / 6 / 30, 15h)), "1988-07-01", "1988-07-01 15:00"},
    };
    int hours[std::size(machineZones)];
    int zoneIndex = 0;
    for (const char* zone : machineZones) {
        const MachineZone machine(zone);
        hours[zoneIndex++] = MachineZone::localHourAtEpoch();
        for (const auto& row : rows) {
            EXPECT_EQ(ShanghaiDate::startOfDayMs(row.instant), row.expected) << row.day << " in " << zone;
            EXPECT_EQ(ShanghaiDate::dayFormatter().format(row.instant), row.day) << zone;
            EXPECT_EQ(ShanghaiDate::dayFormatter().formatMinute(row.instant), row.minute) << zone;
        }
    }
    // Guards the test itself: if the zone change had no effect, both hours would be equal and the
    // loop would have checked one zone four times.
    EXPECT_NE(hours[0], hours[1]) << "the machine zone did not change";
}

} // namespace
} // namespace vantrel

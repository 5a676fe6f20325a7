#pragma once

#include <unicode/timezone.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Market days as the exchanges keep them: "yyyy-MM-dd" and start-of-day times are always taken in
// the time zone Asia/Shanghai, whatever the zone of the machine. Safe from any thread.
namespace ShanghaiDate {

using Instant = std::chrono::system_clock::time_point;

// The times the program turns into days: the whole Shanghai days 1678-01-01 up to 2261-12-31, inside
// what the nanosecond clock holds (about 1677-09-21 to 2262-04-11). A time beyond them names no day.
// Until 1901 Shanghai kept its local mean time, UTC+8:05:43.
inline constexpr std::int64_t earliestMs =
    std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::sys_days(std::chrono::year(1678) / 1 / 1) -
                                                     std::chrono::seconds(8 * 3600 + 5 * 60 + 43))
        .time_since_epoch()
        .count();
inline constexpr std::int64_t latestMs =
    std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::sys_days(std::chrono::year(2261) / 12 / 31) +
                                                     std::chrono::hours(16))
        .time_since_epoch()
        .count() -
    1;

inline constexpr bool holdsMs(std::int64_t epochMs)
{
    return epochMs >= earliestMs && epochMs <= latestMs;
}

// The instant of epoch milliseconds; none outside earliestMs … latestMs.
std::optional<Instant> instantOfMs(std::int64_t epochMs);

// The Shanghai day "yyyy-MM-dd" of epoch milliseconds; none outside earliestMs … latestMs.
std::optional<std::string> dayOfMs(std::int64_t epochMs);

// Writes "yyyy-MM-dd", or "yyyy-MM-dd HH:mm", in Shanghai (Gregorian calendar, ASCII digits).
class DayFormatter {
public:
    DayFormatter() = default;
    DayFormatter(const DayFormatter&) = delete;
    DayFormatter& operator=(const DayFormatter&) = delete;

    std::string format(Instant instant) const;
    // The Shanghai day that holds the instant.
    std::chrono::sys_days day(Instant instant) const;
    // The day and the minute that holds the instant.
    std::string formatMinute(Instant instant) const;

private:
    using LocalTime = std::chrono::sys_time<std::chrono::milliseconds>;

    // The Shanghai wall-clock time of the instant, written as a UTC time.
    LocalTime localTime(Instant instant) const;

    mutable std::mutex mutex_; // the zone's offsets are worked out lazily inside ICU
};

// ICU's time of the instant: the whole millisecond that holds it. (A double of the nanoseconds would
// lose their last bits before 1824 and put a midnight into the day before.)
UDate icuTime(Instant instant);

// The time zone "Asia/Shanghai" of the tz database, created once.
const icu::TimeZone& timeZone();

// The shared day formatter, created once.
const DayFormatter& dayFormatter();

// The start of the Shanghai day the text names: "2024-01-05", "20240105", or any text that is eight
// ASCII digits once its hyphens are removed and reads as a real day from 1678-01-01 to 2261-12-31.
// Nothing is trimmed. The start is midnight, or on the days whose midnight was skipped when summer
// time began (1919-04-13, 1940-06-01, …) the first instant of the day, 01:00.
std::optional<Instant> date(std::string_view text);

// The day the text names (as date() reads it) as "yyyy-MM-dd"; none when it names no day.
std::optional<std::string> canonicalDay(std::string_view text);

// The day as "yyyy-MM-dd", or the text unchanged when it names no day.
std::string normalizeDay(std::string_view text);

// Epoch milliseconds of the start of the Shanghai day that holds the instant.
std::int64_t startOfDayMs(Instant instant);

} // namespace ShanghaiDate

} // namespace vantrel

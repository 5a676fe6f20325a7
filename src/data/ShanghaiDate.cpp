/*
 * Converts between instants, epoch milliseconds and day texts in the Asia/Shanghai zone. Towards
 * text, an instant is cut to whole milliseconds, shifted by ICU's zone offset and split into civil
 * fields by std::chrono. Towards an instant, a text is checked digit by digit and one shared ICU
 * calendar finds the start of its day. The zone, the formatter and the calendar are function-local
 * statics built on first use, and the calendar and the formatter each lock their own mutex around
 * their ICU calls.
 */
#include "data/ShanghaiDate.h"

#include "data/AsciiText.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <array>
#include <cstdio>

namespace vantrel {

namespace {

const char* const posixLocale = "en_US_POSIX";

std::int64_t wholeMs(ShanghaiDate::Instant instant)
{
    // A duration_cast would round toward zero: half a millisecond before the epoch would read as 0
    // instead of -1, moving an instant just before a midnight onto it.
    return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

// A Gregorian calendar in Shanghai, guarded: ICU calendars change as they compute.
class ShanghaiCalendar {
public:
    ShanghaiCalendar()
    {
        UErrorCode status = U_ZERO_ERROR;
        calendar_ =
            std::make_unique<icu::GregorianCalendar>(ShanghaiDate::timeZone(), icu::Locale(posixLocale), status);
    }

    // On a day whose midnight was skipped (summer time began at 00:00) the calendar reads 00:00 as
    // the instant the clocks jumped, the day's first.
    std::int64_t startOfDayMs(std::int64_t epochMs)
    {
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        // The calendar is shared and keeps its fields between calls, so the time must be set
        // before the clock fields are cleared. 1704427200000 (12:00 on 2024-01-05 in Shanghai)
        // comes back as 1704384000000, that day's 00:00.
        calendar_->setTime(static_cast<UDate>(epochMs), status);
        calendar_->set(UCAL_HOUR_OF_DAY, 0);
        calendar_->set(UCAL_MINUTE, 0);
        calendar_->set(UCAL_SECOND, 0);
        calendar_->set(UCAL_MILLISECOND, 0);
        return static_cast<std::int64_t>(calendar_->getTime(status));
    }

private:
    std::mutex mutex_;
    std::unique_ptr<icu::GregorianCalendar> calendar_;
};

ShanghaiCalendar& shanghaiCalendar()
{
    static ShanghaiCalendar calendar;
    return calendar;
}

} // namespace

ShanghaiDate::DayFormatter::LocalTime ShanghaiDate::DayFormatter::localTime(Instant instant) const
{
    // The zone's offset at the instant and the civil time of the shifted instant: the same time a
    // Gregorian calendar in Shanghai reads (every day held lies after 1582), without building a date
    // format.
    const std::int64_t epochMs = wholeMs(instant);
    std::int32_t rawOffsetMs = 0;
    std::int32_t savingsMs = 0;
    {
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        // The false says that the time passed in is UTC, not local time. ICU returns the standard
        // offset and the summer-time part separately, so both are added: 28800000 and 0 for a day
        // in 2024.
        timeZone().getOffset(static_cast<UDate>(epochMs), false, rawOffsetMs, savingsMs, status);
    }
    return LocalTime{std::chrono::milliseconds(epochMs + rawOffsetMs + savingsMs)};
}

std::chrono::sys_days ShanghaiDate::DayFormatter::day(Instant instant) const
{
    return std::chrono::floor<std::chrono::days>(localTime(instant));
}

std::string ShanghaiDate::DayFormatter::format(Instant instant) const
{
    const std::chrono::year_month_day date{day(instant)};
    std::array<char, 16> text{};
    // For the years the header allows, the text has ten characters, well inside the 16 bytes.
    const int length = std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string(text.data(), static_cast<std::size_t>(length));
}

std::string ShanghaiDate::DayFormatter::formatMinute(Instant instant) const
{
    const LocalTime local = localTime(instant);
    const auto midnight = std::chrono::floor<std::chrono::days>(local);
    // Cut to the minute, not rounded: 09:30:59 is written as " 09:30", with the leading space that
    // separates it from the day.
    const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::minutes>(local - midnight)};
    std::array<char, 8> clock{};
    std::snprintf(clock.data(), clock.size(), " %02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()));
    return format(instant) + clock.data();
}

UDate ShanghaiDate::icuTime(Instant instant)
{
    return static_cast<UDate>(wholeMs(instant));
}

const icu::TimeZone& ShanghaiDate::timeZone()
{
    static const std::unique_ptr<const icu::TimeZone> zone(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    return *zone;
}

const ShanghaiDate::DayFormatter& ShanghaiDate::dayFormatter()
{
    static const DayFormatter formatter;
    return formatter;
}

std::optional<ShanghaiDate::Instant> ShanghaiDate::instantOfMs(std::int64_t epochMs)
{
    // Checked before the conversion, because a far-off millisecond count would overflow the
    // nanosecond clock.
    if (!holdsMs(epochMs))
        return std::nullopt;
    return Instant(std::chrono::milliseconds(epochMs));
}

std::optional<std::string> ShanghaiDate::dayOfMs(std::int64_t epochMs)
{
    const auto instant = instantOfMs(epochMs);
    return instant ? std::optional(dayFormatter().format(*instant)) : std::nullopt;
}

std::optional<ShanghaiDate::Instant> ShanghaiDate::date(std::string_view text)
{
    // Only ASCII digits: "2e3" or " 024" is no year.
    std::string digits;
    for (const char c : text) {
        if (c == '-')
            continue;
        // A ninth digit is refused at once, so a long text cannot grow the buffer. Hyphens may
        // stand anywhere: "2024-0105" reads like "20240105".
        if (!isAsciiDigit(c) || digits.size() == 8)
            return std::nullopt;
        digits += c;
    }
    if (digits.size() != 8)
        return std::nullopt;
    const auto number = [&](std::size_t first, std::size_t count) { return std::stoi(digits.substr(first, count)); };
    const std::chrono::year_month_day day{std::chrono::year(number(0, 4)), std::chrono::month(number(4, 2)),
                                          std::chrono::day(number(6, 2))};
    // Refuses dates the calendar lacks, such as 2023-02-29 or a month 13. The year 0000 passes
    // here and is refused by the range check below.
    if (!day.ok())
        return std::nullopt;
    // 04:00 UTC lies inside the Shanghai day of that date whatever offset Shanghai kept (+8 to +9).
    const auto insideMs =
        (std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::sys_days(day)) + std::chrono::hours(4))
            .time_since_epoch()
            .count();
    if (!holdsMs(insideMs))
        return std::nullopt;
    return instantOfMs(shanghaiCalendar().startOfDayMs(insideMs));
}

std::optional<std::string> ShanghaiDate::canonicalDay(std::string_view text)
{
    const auto day = date(text);
    return day ? std::optional(dayFormatter().format(*day)) : std::nullopt;
}

std::string ShanghaiDate::normalizeDay(std::string_view text)
{
    return canonicalDay(text).value_or(std::string(text));
}

std::int64_t ShanghaiDate::startOfDayMs(Instant instant)
{
    return shanghaiCalendar().startOfDayMs(wholeMs(instant));
}

} // namespace vantrel

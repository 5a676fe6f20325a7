#include "data/ShanghaiDate.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace vantrel {

namespace {

const char* const posixLocale = "en_US_POSIX";

UDate toUDate(ShanghaiDate::Instant instant)
{
    return std::chrono::duration<double, std::milli>(instant.time_since_epoch()).count();
}

// None for a time outside the range the program turns into days (an ICU time may lie far beyond
// what the nanosecond clock holds).
std::optional<ShanghaiDate::Instant> fromUDate(UDate date)
{
    if (!(date >= static_cast<UDate>(ShanghaiDate::earliestMs) && date <= static_cast<UDate>(ShanghaiDate::latestMs)))
        return std::nullopt;
    return ShanghaiDate::instantOfMs(static_cast<std::int64_t>(date));
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A Gregorian calendar in Shanghai, guarded: ICU calendars change as they compute.
class ShanghaiCalendar {
public:
    ShanghaiCalendar()
    {
        UErrorCode status = U_ZERO_ERROR;
        calendar_ = std::make_unique<icu::GregorianCalendar>(ShanghaiDate::timeZone(), icu::Locale(posixLocale), status);
    }

    UDate startOfDay(UDate date)
    {
        std::lock_guard lock(mutex_);
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(date, status);
        calendar_->set(UCAL_HOUR_OF_DAY, 0);
        calendar_->set(UCAL_MINUTE, 0);
        calendar_->set(UCAL_SECOND, 0);
        calendar_->set(UCAL_MILLISECOND, 0);
        return calendar_->getTime(status);
    }

private:
    std::mutex mutex_;
    std::unique_ptr<icu::GregorianCalendar> calendar_;
};

} // namespace

ShanghaiDate::DayFormatter::DayFormatter()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(posixLocale);
    format_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"yyyy-MM-dd"), locale, status);
    format_->adoptCalendar(new icu::GregorianCalendar(timeZone(), locale, status));
    format_->setLenient(false);
}

ShanghaiDate::DayFormatter::~DayFormatter() = default;

std::string ShanghaiDate::DayFormatter::format(Instant instant) const
{
    icu::UnicodeString text;
    {
        std::lock_guard lock(mutex_);
        format_->format(toUDate(instant), text);
    }
    std::string result;
    return text.toUTF8String(result);
}

std::optional<ShanghaiDate::Instant> ShanghaiDate::DayFormatter::parse(std::string_view text) const
{
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate date = 0;
    {
        std::lock_guard lock(mutex_);
        date = format_->parse(input, position);
    }
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return fromUDate(date);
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
    // Only ASCII digits: the formatter itself would read a year from "2e3" or " 024".
    std::string digits;
    for (const char c : text) {
        if (c == '-')
            continue;
        if (!isAsciiDigit(c) || digits.size() == 8)
            return std::nullopt;
        digits += c;
    }
    if (digits.size() != 8)
        return std::nullopt;
    return dayFormatter().parse(digits.substr(0, 4) + '-' + digits.substr(4, 2) + '-' + digits.substr(6, 2));
}

std::string ShanghaiDate::normalizeDay(std::string_view text)
{
    const auto day = date(text);
    return day ? dayFormatter().format(*day) : std::string(text);
}

std::int64_t ShanghaiDate::startOfDayMs(Instant instant)
{
    static ShanghaiCalendar calendar;
    return static_cast<std::int64_t>(calendar.startOfDay(toUDate(instant)));
}

} // namespace vantrel

#include "data/ShanghaiDate.h"

#include "data/UnicodeText.h"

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

ShanghaiDate::Instant fromUDate(UDate date)
{
    const auto sinceEpoch = std::chrono::duration<double, std::milli>(date);
    return ShanghaiDate::Instant(std::chrono::duration_cast<ShanghaiDate::Instant::duration>(sinceEpoch));
}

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

std::optional<ShanghaiDate::Instant> ShanghaiDate::date(std::string_view text)
{
    std::string withoutHyphens;
    for (const char c : text)
        if (c != '-')
            withoutHyphens += c;
    const auto characters = UnicodeText::characters(withoutHyphens);
    if (characters.size() != 8)
        return std::nullopt;
    std::string day;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == 4 || i == 6)
            day += '-';
        day += characters[i];
    }
    return dayFormatter().parse(day);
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

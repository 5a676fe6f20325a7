#pragma once

#include <unicode/timezone.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace vantrel {

// Market days as the exchanges keep them: "yyyy-MM-dd" and start-of-day times are always taken in
// the time zone Asia/Shanghai, whatever the zone of the machine. Safe from any thread.
namespace ShanghaiDate {

using Instant = std::chrono::system_clock::time_point;

// Writes and strictly reads "yyyy-MM-dd" in Shanghai (Gregorian calendar, locale en_US_POSIX).
class DayFormatter {
public:
    DayFormatter();
    ~DayFormatter();
    DayFormatter(const DayFormatter&) = delete;
    DayFormatter& operator=(const DayFormatter&) = delete;

    std::string format(Instant instant) const;
    // The start of the day the whole text names, or none when it is no real calendar day.
    std::optional<Instant> parse(std::string_view text) const;

private:
    mutable std::mutex mutex_; // ICU date formats are not safe to share unguarded
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

// The time zone "Asia/Shanghai" of the tz database, created once.
const icu::TimeZone& timeZone();

// The shared day formatter, created once.
const DayFormatter& dayFormatter();

// Midnight at the start of the Shanghai day the text names: "2024-01-05", "20240105", or any text
// of eight characters once its hyphens are removed that reads as a real day. Nothing is trimmed.
std::optional<Instant> date(std::string_view text);

// The day as "yyyy-MM-dd", or the text unchanged when it names no day.
std::string normalizeDay(std::string_view text);

// Epoch milliseconds of the start of the Shanghai day that holds the instant.
std::int64_t startOfDayMs(Instant instant);

} // namespace ShanghaiDate

} // namespace vantrel

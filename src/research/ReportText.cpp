/*
 * Turns lists, times and optional numbers into report text, with one shared dash wherever there is
 * no value, so callers need no check of their own.
 */
#include "research/ReportText.h"

#include "data/ShanghaiDate.h"
#include "quant/QuantText.h"

namespace vantrel::ReportText {

namespace {
constexpr const char* missing = "—";
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator goes before each part but the first: an empty list gives empty text.
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

std::string day(std::chrono::system_clock::time_point instant)
{
    return ShanghaiDate::dayFormatter().format(instant);
}

std::string dayOfMs(std::int64_t dateMs)
{
    return ShanghaiDate::dayOfMs(dateMs).value_or(missing);
}

std::string fractionPercent(std::optional<double> fraction)
{
    return fraction ? QuantText::fractionPercent(*fraction) : missing;
}

std::string number(std::optional<double> value)
{
    return value ? QuantText::number(*value) : missing;
}

} // namespace vantrel::ReportText

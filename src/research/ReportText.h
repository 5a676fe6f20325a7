#pragma once

// Text helpers shared by the research reports.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::ReportText {

std::string join(const std::vector<std::string>& parts, std::string_view separator);

// The Shanghai day "yyyy-MM-dd" of an instant, or of epoch milliseconds ("—" for a time no day holds).
std::string day(std::chrono::system_clock::time_point instant);
std::string dayOfMs(std::int64_t dateMs);

// A fraction as NumberFormat::number of it times 100 and "%", unsigned; "—" when missing.
std::string fractionPercent(std::optional<double> fraction);

// NumberFormat::number of the value, "—" when missing.
std::string number(std::optional<double> value);

} // namespace vantrel::ReportText

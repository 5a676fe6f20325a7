#pragma once

#include "data/FinancialIndicators.h"

#include <string>
#include <string_view>

namespace vantrel {

// What the user reads of the API's financial indicators: the Chinese names of indicator and ability
// identifiers, and indicator values written as numbers, with "%" where the indicator is a percentage.
// Pure, safe from any thread, independent of every locale.
namespace FinancialIndicatorCatalog {

// The Chinese name of an indicator identifier (exact, case-sensitive match), or the identifier itself.
std::string name(std::string_view indexId);

// The Chinese name of an ability identifier, or the identifier itself.
std::string abilityName(std::string_view ability);

// Whether the indicator's name contains one of the percentage words (增长率, 毛利率, 收益率, …).
bool isPercent(std::string_view indexId);

// The value as NumberFormat::number writes it, followed by "%" for a percentage indicator; the
// value is not scaled. "—" when the value is absent, is no decimal once the blanks around it are
// trimmed (DecimalText::value) or lies beyond the amounts a record keeps (ValueRanges::signedAmount),
// as its decoder reads it.
std::string display(const FinancialIndicator& indicator);

} // namespace FinancialIndicatorCatalog

} // namespace vantrel

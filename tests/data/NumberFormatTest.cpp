/*
 * Checks the number, percent and yuan texts in three ways: against fixed tables, against ICU over
 * many generated values, and against the same tables again while the process locale is German. The
 * tables hold the edge cases, and the ICU comparison covers number and percent but not yuan.
 * Together they pin the rounding and show that the texts do not follow the process locale.
 */
#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"

#include "support/GermanProcessLocale.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vantrel {
namespace {

struct Row {
    double value;
    const char* text;
};

const Row numberRows[] = {
    {1234.5678, "1234.57"},
    {12.5, "12.5"},
    {12, "12"},
    {-123.456, "-123.46"},
    {1.125, "1.12"},
    {1.135, "1.14"},
    {2.675, "2.68"},
    {9.995, "10"},
    {-9.995, "-10"},
    {1, "1"},
    {1e20, "100000000000000000000"},
    {12345678.9, "12345678.9"},
    {0.123456, "0.1235"},
    {0.000123456, "0.0001235"},
    {0.00012345, "0.0001234"},
    {0.99995, "1"},
    {0.5, "0.5"},
    {-0.5, "-0.5"},
    {0, "0"},
    {-0.0, "-0"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {std::numeric_limits<double>::infinity(), "∞"},
    {-std::numeric_limits<double>::infinity(), "-∞"},
};

// Percent keeps two decimals below 1 as well, so 0.004 becomes 0 where the plain number form would
// keep it. The sign comes from the value before rounding, hence "-0%" for -0.004, and zero takes a
// plus.
const Row percentRows[] = {
    {3.456, "+3.46%"},
    {-1.2, "-1.2%"},
    {12.5, "+12.5%"},
    {0.004, "+0%"},
    {-0.004, "-0%"},
    {0, "+0%"},
    {0.125, "+0.12%"},
    {0.005, "+0%"},
    {0.0051, "+0.01%"},
    {-99.999, "-100%"},
    {std::numeric_limits<double>::infinity(), "+∞%"},
};

// From 1e8 the unit is 亿 with up to two decimals, from 1e4 it is 万 in whole numbers, and below
// that the plain number form is used. The unit is chosen before rounding, so 99999999 becomes
// "10000万" and not "1亿". Ties in 万 go away from zero, unlike the other forms: 25000 is 2.5万 and
// gives "3万".
const Row yuanRows[] = {
    {1.23456789e8, "1.23亿"},
    {-2.5e8, "-2.5亿"},
    {100000000, "1亿"},
    {99999999, "10000万"},
    {1.2345678e7, "1235万"},
    {56789, "6万"},
    {15000, "2万"},
    {25000, "3万"},
    {-25000, "-3万"},
    {10000, "1万"},
    {9.9995e7, "10000万"},
    {9999.5, "9999.5"},
    {9999.99, "9999.99"},
    {-0.5, "-0.5"},
    {0, "0"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {-std::numeric_limits<double>::infinity(), "-∞"},
};

void expectRows(const char* name, std::string (*format)(double), const Row* begin, const Row* end)
{
    for (const Row* row = begin; row != end; ++row)
        EXPECT_EQ(format(row->value), row->text) << name << "(" << row->value << ")";
}

// Shared by the plain test and the German-locale test, so both hold the formatters to identical
// texts.
void expectAllRows()
{
    expectRows("number", NumberFormat::number, std::begin(numberRows), std::end(numberRows));
    expectRows("percent", NumberFormat::percent, std::begin(percentRows), std::end(percentRows));
    expectRows("yuan", MoneyFormat::yuan, std::begin(yuanRows), std::end(yuanRows));
}

TEST(NumberFormat, WritesTheSharedForms)
{
    expectAllRows();
    const std::string tiny = NumberFormat::number(std::numeric_limits<double>::denorm_min());
    // The smallest double has the shortest decimal 5e-324, so its digit follows 323 zeros and must
    // not turn into an exponent or round to 0.
    EXPECT_EQ(tiny, "0." + std::string(323, '0') + "5");
}

// The platform formatter these texts must match: ICU rounding half to even on the shortest decimal.
class IcuReference {
public:
    // NaN fails the comparison and goes to the significant-digit formatter.
    std::string number(double value) const { return text(std::fabs(value) >= 1 ? fraction_ : significant_, value); }
    std::string percent(double value) const
    {
        // The sign is written by hand and the size formatted without it, which gives "-0%" for
        // small negative values and "+" for zero.
        return (value < 0 ? "-" : "+") + text(fraction_, std::fabs(value)) + "%";
    }

private:
    static std::string text(const icu::number::LocalizedNumberFormatter& formatter, double value)
    {
        UErrorCode status = U_ZERO_ERROR;
        std::string result;
        // ICU calls do nothing once the status holds a failure, so one check after the whole chain
        // covers all the steps.
        formatter.formatDouble(value, status).toString(status).toUTF8String(result);
        EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status);
        return result;
    }
    static icu::number::LocalizedNumberFormatter posix(icu::number::Precision precision)
    {
        // The locale is named explicitly, so the reference does not depend on the process default;
        // grouping is off because the expected texts have no thousands separators.
        return icu::number::NumberFormatter::withLocale(icu::Locale("en_US_POSIX"))
            .grouping(UNUM_GROUPING_OFF)
            .roundingMode(UNUM_ROUND_HALFEVEN)
            .precision(precision);
    }

    icu::number::LocalizedNumberFormatter fraction_ = posix(icu::number::Precision::maxFraction(2));
    icu::number::LocalizedNumberFormatter significant_ = posix(icu::number::Precision::minMaxSignificantDigits(1, 4));
};

std::vector<double> referenceValues()
{
    // The fixed seed gives the same values on each run with a given standard library, so a
    // mismatch can be reproduced.
    std::mt19937_64 random(20240607);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> power(-9, 16);
    std::uniform_int_distribution<long long> whole(0, 99'999'999);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        const double sign = i % 2 ? -1 : 1;
        values.push_back(sign * unit(random) * std::pow(10.0, power(random)));
        // Ties on the shortest decimal at the rounding digit: x.xx5 and 0.000xxx5 forms.
        values.push_back(sign * (static_cast<double>(whole(random)) * 10 + 5) / 1000);
        // A remainder of 1234 gives 12345 / 1e8 = 0.00012345, a tie at the fourth significant
        // digit.
        values.push_back(sign * (static_cast<double>(whole(random) % 10000) * 10 + 5) / 1e8);
        // Exact binary ties and carries through nines.
        values.push_back(sign * static_cast<double>(whole(random)) / 8);
        // A power of 1 gives 10 - 0.005 = 9.995, which has to carry through the nines to 10.
        values.push_back(sign * (std::pow(10.0, power(random)) - 0.005));
    }
    return values;
}

TEST(NumberFormat, RoundsLikeTheIcuFormatter)
{
    const IcuReference icu;
    for (const double value : referenceValues()) {
        const std::string number = NumberFormat::number(value);
        // ASSERT stops at the first mismatch instead of reporting up to 100,000 values.
        ASSERT_EQ(number, icu.number(value)) << "number(" << value << ")";
        ASSERT_EQ(NumberFormat::percent(value), icu.percent(value)) << "percent(" << value << ")";
        // The generated values are finite, so an exponent, a grouping mark or a decimal comma
        // would show up here.
        ASSERT_EQ(number.find_first_not_of("-.0123456789"), std::string::npos) << number;
    }
}

TEST(NumberFormat, IgnoresAGermanProcessLocale)
{
    // Has to stay in scope until the rows have been checked.
    const testing::GermanProcessLocale german;
    // The C locale may not be installed. Where it is, printing "1,5" proves the setting took
    // effect, since otherwise the rows could pass without testing anything.
    if (german.cGerman()) {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 1.5);
        EXPECT_STREQ(printed, "1,5") << "the C library's locale did not take";
    } else {
        std::cout << "[ INFO     ] no de_DE C locale here; C++ and ICU locales are German\n";
    }
    expectAllRows();
}

} // namespace
} // namespace vantrel

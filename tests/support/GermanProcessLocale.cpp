/*
 * Switches the process's C, C++ and ICU locales to German in the constructor and puts the saved
 * ones back in the destructor. The C locale comes from an installed de_DE.UTF-8 or else from one
 * compiled on the spot, whose folder path, when not empty, tells the destructor what to remove.
 */
#include "GermanProcessLocale.h"

#include <clocale>
#include <cstdlib>

#include <unistd.h>

namespace vantrel::testing {

namespace {

// Comma as decimal separator and point as grouping separator, as a German process locale has.
struct GermanNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte 3 is a group size, not a digit: 1234567 becomes 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

// A null name makes setlocale report the current locale without changing it.
GermanProcessLocale::GermanProcessLocale()
    : cLocale_(std::setlocale(LC_ALL, nullptr)), cppLocale_(std::locale()), icuLocale_(icu::Locale::getDefault())
{
    cGerman_ = setGermanCLocale();
    // The new locale owns the facet and deletes it with its last copy.
    std::locale::global(std::locale(std::locale::classic(), new GermanNumbers));
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
}

GermanProcessLocale::~GermanProcessLocale()
{
    std::setlocale(LC_ALL, cLocale_.c_str());
    std::locale::global(cppLocale_);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icuLocale_, status);
    if (!compiled_.empty())
        std::filesystem::remove_all(compiled_);
}

bool GermanProcessLocale::setGermanCLocale()
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8"))
        return true;
    compiled_ = std::filesystem::temp_directory_path() / ("vantrel-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(compiled_);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (compiled_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", compiled_.c_str(), 1);
    const bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return set;
}

} // namespace vantrel::testing

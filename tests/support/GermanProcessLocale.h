#pragma once

#include <unicode/locid.h>

#include <filesystem>
#include <locale>
#include <string>

namespace vantrel::testing {

// Sets every process locale this code could meet to German for the life of the object: the C
// library's (compiled into a temporary folder when the machine has no de_DE), the C++ global
// locale and ICU's default locale. German writes and reads a comma as the decimal separator.
class GermanProcessLocale {
public:
    GermanProcessLocale();
    ~GermanProcessLocale();
    GermanProcessLocale(const GermanProcessLocale&) = delete;
    GermanProcessLocale& operator=(const GermanProcessLocale&) = delete;

    // Whether the C library's locale is German too (it needs localedef when none is installed).
    bool cGerman() const { return cGerman_; }

private:
    bool setGermanCLocale();

    std::string cLocale_;
    std::locale cppLocale_;
    icu::Locale icuLocale_;
    std::filesystem::path compiled_;
    bool cGerman_ = false;
};

} // namespace vantrel::testing

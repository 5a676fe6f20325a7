/*
 * Supplies reproducible pseudo-random draws and day-number calendar conversions. mix() scrambles
 * 64 bits and underlies the random half: hashText() ends with it, the Random constructor folds its
 * parts through it, and next() passes its stepped state through it, while unit(), between(),
 * below() and normal() draw on next(). The calendar half rests on daySerial() and its inverse
 * civilDate(), which parseDay() runs back to back to reject impossible dates.
 */
#include "Generation.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vantrel::fakemarket {

// Each step can be undone modulo 2^64, so distinct inputs never collide.
std::uint64_t mix(std::uint64_t value)
{
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

std::uint64_t hashText(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // unsigned char keeps bytes of UTF-8 text from being sign-extended into the hash.
    for (const unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return mix(hash);
}

Random::Random(std::initializer_list<std::uint64_t> parts) : state_(0x2545f4914f6cdd1dULL)
{
    for (const auto part : parts)
        state_ = mix(state_ ^ part);
}

std::uint64_t Random::next()
{
    state_ += 0x9e3779b97f4a7c15ULL;
    return mix(state_);
}

double Random::unit()
{
    // The top 53 bits fit a double exactly, so the result peaks at 1 - 2^-53.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Random::between(double low, double high)
{
    return low + (high - low) * unit();
}

int Random::below(int bound)
{
    // The modulo needs a positive bound.
    return static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

double Random::normal()
{
    // Turns [0, 1) into (0, 1], as log(0) would be infinite.
    const double u = 1.0 - unit();
    const double v = unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

int daySerial(CivilDate date)
{
    // Years run from March, which puts the leap day last: 1970-01-01 is day 306 of 1969 and yields
    // 0.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilDate(int serial)
{
    const int z = serial + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int weekday(int serial)
{
    // Day 0 is a Thursday (4); the extra 7 keeps negative serials positive.
    return ((serial % 7) + 11) % 7;
}

std::string isoDay(int serial)
{
    const auto date = civilDate(serial);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string compactDay(int serial)
{
    const auto date = civilDate(serial);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

std::int64_t shanghaiMidnightMs(int serial)
{
    return static_cast<std::int64_t>(serial) * 86'400'000 - 8 * 3'600'000;
}

int shanghaiSerial(std::int64_t epochMs)
{
    const auto local = epochMs + 8 * 3'600'000;
    // Rounds down before 1970 too, where plain division rounds toward zero.
    return static_cast<int>(local >= 0 ? local / 86'400'000 : (local - 86'399'999) / 86'400'000);
}

bool parseDay(const std::string& text, int& serial)
{
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = 0;
    const bool dashed =
        text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3;
    const bool compact = text.size() == 8 && std::sscanf(text.c_str(), "%4d%2d%2d%c", &year, &month, &day, &tail) == 3;
    if (!dashed && !compact)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    serial = daySerial({year, month, day});
    const auto back = civilDate(serial);
    // 2023-02-30 comes back as March 2 and fails; serial has been overwritten by then.
    return back.month == month && back.day == day;
}

double cents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace vantrel::fakemarket

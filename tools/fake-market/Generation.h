#pragma once

// Deterministic randomness and calendar arithmetic for the generated market: every value is a pure
// function of the seed and what it describes, so two runs (and two threads) always agree.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vantrel::fakemarket {

std::uint64_t mix(std::uint64_t value);
std::uint64_t hashText(const std::string& text);

// A stream of draws, started from the hash of its parts.
class Random {
public:
    Random(std::initializer_list<std::uint64_t> parts);

    std::uint64_t next();
    double unit(); // [0, 1)
    double between(double low, double high);
    int below(int bound); // [0, bound)
    double normal(); // standard normal
    bool chance(double probability) { return unit() < probability; }

private:
    std::uint64_t state_;
};

// Calendar days counted from 1970-01-01, the Shanghai calendar.
struct CivilDate {
    int year;
    int month;
    int day;
};

int daySerial(CivilDate date);
CivilDate civilDate(int serial);
int weekday(int serial); // 0 Sunday … 6 Saturday
std::string isoDay(int serial); // yyyy-MM-dd
std::string compactDay(int serial); // yyyyMMdd
// 00:00 of the Shanghai day, in epoch milliseconds (UTC+8 throughout the years served).
std::int64_t shanghaiMidnightMs(int serial);
// The Shanghai day of an instant in epoch milliseconds.
int shanghaiSerial(std::int64_t epochMs);
// yyyy-MM-dd or yyyyMMdd; false when the text is no real day.
bool parseDay(const std::string& text, int& serial);

// Rounds to whole cents, as exchange prices are quoted.
double cents(double value);

} // namespace vantrel::fakemarket

#pragma once

namespace vantrel {

// ASCII classes, apart from the C library's locale-dependent ones.
constexpr bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiAlphanumeric(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isAsciiDigit(c);
}

} // namespace vantrel

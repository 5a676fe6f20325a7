/*
 * Finds character boundaries in UTF-8 so that report texts can be shortened without splitting a
 * character. lastCharacters steps through the text by characterLength, which is at least 1, so the
 * walk also ends on malformed input.
 */
#include "analyzers/ReportText.h"

namespace vantrel::ReportText {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::size_t characterLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 1 || text.size() < length)
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            return 1;
    // The lead byte alone still admits overlong forms, surrogates and values above U+10FFFF; the
    // second byte rules them out. ED A0 80 would be U+D800, so ED counts as one byte.
    const auto second = static_cast<unsigned char>(text[1]);
    const bool overlongOrSurrogate = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
    return overlongOrSurrogate ? 1 : length;
}

std::string_view lastCharacters(std::string_view text, std::size_t count)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += characterLength(text.substr(at)))
        starts.push_back(at);
    // "a板b" starts characters at 0, 1 and 4, so a count of 2 cuts at byte 1.
    return starts.size() <= count ? text : text.substr(starts[starts.size() - count]);
}

} // namespace vantrel::ReportText

#include "analyzers/ReportText.h"

namespace vantrel::ReportText {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at the start of `text`, or 1 when there is none.
std::size_t sequenceLength(std::string_view text)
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
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            return 1;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    const bool overlongOrSurrogate = (lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F)
        || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F);
    return overlongOrSurrogate ? 1 : length;
}

} // namespace

std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const auto length = sequenceLength(text);
        result.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return result;
}

std::string_view lastCharacters(std::string_view text, std::size_t count)
{
    const auto all = characters(text);
    if (all.size() <= count)
        return text;
    const auto start = static_cast<std::size_t>(all[all.size() - count].data() - text.data());
    return text.substr(start);
}

} // namespace vantrel::ReportText

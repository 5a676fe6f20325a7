#pragma once

#include "data/JsonDecoder.h"

#include <string>
#include <string_view>

namespace vantrel::testing {

// The text a decoding failure of `text` as T reports, or "decoded" when it decodes.
template <class T>
std::string decodeFailure(std::string_view text)
{
    try {
        json::decodeDocument<T>(text);
    } catch (const json::DecodeError& error) {
        return error.description();
    }
    return "decoded";
}

} // namespace vantrel::testing

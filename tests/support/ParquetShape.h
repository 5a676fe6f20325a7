#pragma once

#include <string>
#include <string_view>

namespace vantrel::testing {

// Bytes shaped as a Parquet file as far as a download checks one: "PAR1", `footer`, the footer's
// length (four bytes, little-endian) and "PAR1".
inline std::string parquetShaped(std::string_view footer)
{
    std::string bytes = "PAR1";
    bytes.append(footer);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(footer.size() >> (8 * i) & 0xff));
    return bytes.append("PAR1");
}

} // namespace vantrel::testing

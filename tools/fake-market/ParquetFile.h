#pragma once

// A small, real Parquet file for the fake market's data packs: one row group, every column
// required, plain encoding, no compression; the footer in Thrift's compact protocol.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace vantrel::fakemarket {

struct ParquetColumn {
    std::string name;
    // The values of every row: text (UTF-8 strings), 64-bit integers or doubles.
    std::variant<std::vector<std::string>, std::vector<std::int64_t>, std::vector<double>> values;
};

// The file's bytes. Every column must hold the same number of rows.
std::string parquetFile(const std::vector<ParquetColumn>& columns);

} // namespace vantrel::fakemarket

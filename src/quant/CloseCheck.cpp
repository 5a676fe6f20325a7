/*
 * Rejects a price series at its first unusable close, reporting the position counted from 1 so
 * that index 0 reads as bar 1.
 */
#include "quant/CloseCheck.h"

#include "quant/QuantError.h"

#include <cmath>
#include <string>

namespace vantrel {

void requireUsableCloses(std::span<const double> closes)
{
    for (std::size_t i = 0; i < closes.size(); ++i)
        if (!(std::isfinite(closes[i]) && closes[i] > 0))
            throw QuantError::invalidParameter("第 " + std::to_string(i + 1) + " 根日线的收盘价不是有限正数");
}

} // namespace vantrel

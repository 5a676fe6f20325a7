/*
 * Builds the error text once, at construction, so that what() only has to hand out a pointer into
 * a stored string.
 */
#include "quant/QuantError.h"

namespace vantrel {
namespace {

struct Describe {
    std::string operator()(const QuantError::TooShort& e) const
    {
        return "历史数据太短,至少需要 " + std::to_string(e.minimum) + " 根日线;换个数据源或缩短均线/特征窗口";
    }
    std::string operator()(const QuantError::InvalidParameter& e) const { return e.message; }
};

} // namespace

// kind_ is declared before description_, so it is already filled when the visit reads it.
QuantError::QuantError(Kind kind) : kind_(std::move(kind)), description_(std::visit(Describe{}, kind_)) {}

QuantError QuantError::tooShort(int minimum)
{
    return QuantError(TooShort{minimum});
}
QuantError QuantError::invalidParameter(std::string message)
{
    return QuantError(InvalidParameter{std::move(message)});
}

} // namespace vantrel

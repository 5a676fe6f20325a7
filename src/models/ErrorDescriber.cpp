/*
 * Both functions read a stored exception by rethrowing it and letting the catch clauses choose the
 * answer by type; a null pointer is tested first because std::rethrow_exception requires a
 * non-null one.
 */
#include "models/ErrorDescriber.h"

#include "data/Cancelled.h"

namespace vantrel {
namespace {

constexpr const char* unknownFailure = "操作未能完成";

} // namespace

std::string describeErrorPlainly(const std::exception_ptr& error)
{
    if (!error)
        return unknownFailure;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return unknownFailure;
    }
}

bool isCancellation(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace vantrel

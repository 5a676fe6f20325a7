#pragma once

#include <exception>
#include <functional>
#include <string>

namespace vantrel {

// Turns a failure into the one line a status bar shows.
using ErrorDescriber = std::function<std::string(const std::exception_ptr& error)>;

// The describer a model has until the application installs the localised one: the error's own
// text (what() of a std::exception; TolvaError's is its Chinese message), or a generic line.
std::string describeErrorPlainly(const std::exception_ptr& error);

// Whether the failure is a cancellation, which ends a load silently.
bool isCancellation(const std::exception_ptr& error);

} // namespace vantrel

#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <variant>

namespace vantrel {

class AShareDataProvider;
class MainExecutor;
struct L10nStrings;

// The data tab's check that the market-data API answers with the saved key: one trading-days request
// through the application's data provider, with the client's key, retries, pauses and transfer limits.
namespace ConnectionTest {

// How a test ended: the number of days received, or the request's failure.
using Outcome = std::variant<std::size_t, std::exception_ptr>;

// Sends the request on a worker thread of its own and hands the outcome to `done` on the main
// thread. A stop requested through the returned source cancels the request, and `done` is then never
// called, also when the outcome is already on its way.
std::stop_source start(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main,
                       std::function<void(Outcome)> done);

// The result line: "✓ " and the day count when days came, the failure's description otherwise. A
// calendar without a single day is no working connection.
std::string resultText(const Outcome& outcome, const L10nStrings& texts);

} // namespace ConnectionTest

} // namespace vantrel

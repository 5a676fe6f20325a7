#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace vantrel {

class AShareDataProvider;
class MainExecutor;
struct L10nStrings;

// The data tab's check that the market-data API answers with the saved key: one trading-days request
// through the application's data provider, with the client's key, retries and pauses.
namespace ConnectionTest {

// How a test ended: the number of days received, or the request's failure.
using Outcome = std::variant<std::size_t, std::exception_ptr>;

// Sends the request on a worker thread of its own and hands the outcome to `done` on the main
// thread. Nothing cancels a test: it runs to its end even when nobody waits for it any more.
void start(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main,
           std::function<void(Outcome)> done);

// The result line: "✓ " and the day count on success, the failure's description otherwise.
std::string resultText(const Outcome& outcome, const L10nStrings& texts);

} // namespace ConnectionTest

} // namespace vantrel

#include "settings/ConnectionTest.h"

#include "data/AShareDataProvider.h"
#include "data/MainExecutor.h"
#include "models/L10nStrings.h"

#include <stop_token>
#include <thread>

namespace vantrel {

namespace {

constexpr std::string_view checkMark = "✓ ";

ConnectionTest::Outcome fetchDays(const AShareDataProvider& data)
{
    try {
        return data.tradingDays(std::stop_token{}).size();
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

void ConnectionTest::start(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main,
                           std::function<void(Outcome)> done)
{
    std::jthread([data = std::move(data), main = std::move(main), done = std::move(done)]() mutable {
        Outcome outcome = fetchDays(*data);
        data.reset();
        main->post([done = std::move(done), outcome = std::move(outcome)]() mutable { done(std::move(outcome)); });
    }).detach();
}

std::string ConnectionTest::resultText(const Outcome& outcome, const L10nStrings& texts)
{
    if (const auto* days = std::get_if<std::size_t>(&outcome))
        return std::string(checkMark) + L10nStrings::fill(texts.dataKeyTestOKFormat, {*days});
    return texts.describe(std::get<std::exception_ptr>(outcome));
}

} // namespace vantrel

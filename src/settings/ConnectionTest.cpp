/*
 * Runs one trading-days request on a detached thread and turns its end, a count or an exception,
 * into an outcome and later a line of text. The stop token goes along with the request and is
 * checked again on the main thread, just before `done`.
 */
#include "settings/ConnectionTest.h"

#include "data/AShareDataProvider.h"
#include "data/MainExecutor.h"
#include "models/L10nStrings.h"

#include <thread>

namespace vantrel {

namespace {

constexpr std::string_view checkMark = "✓ ";

ConnectionTest::Outcome fetchDays(const AShareDataProvider& data, std::stop_token stop)
{
    // An exception leaving the thread's function would end the program, so it travels on as a
    // value.
    try {
        return data.tradingDays(std::move(stop)).size();
    } catch (...) {
        return std::current_exception();
    }
}

} // namespace

std::stop_source ConnectionTest::start(std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main,
                                       std::function<void(Outcome)> done)
{
    std::stop_source stop;
    std::jthread([data = std::move(data), main = std::move(main), done = std::move(done),
                  stop = stop.get_token()]() mutable {
        Outcome outcome = fetchDays(*data, stop);
        // The worker's share goes before the post, so `done` never runs while this thread still
        // holds the provider.
        data.reset();
        main->post([done = std::move(done), outcome = std::move(outcome), stop] {
            if (!stop.stop_requested())
                done(outcome);
        });
    }).detach();
    return stop;
}

std::string ConnectionTest::resultText(const Outcome& outcome, const L10nStrings& texts)
{
    if (const auto* days = std::get_if<std::size_t>(&outcome)) {
        if (*days == 0)
            return texts.dataKeyTestEmptyCalendar;
        return std::string(checkMark) + L10nStrings::fill(texts.dataKeyTestOKFormat, {*days});
    }
    return texts.describe(std::get<std::exception_ptr>(outcome));
}

} // namespace vantrel

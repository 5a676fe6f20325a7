/*
 * Audits the cash-flow quality of a pool of companies. load() picks the codes to fetch and hands
 * them to a worker, which gathers each company's name and statements; back on the main thread
 * errors are worded, cache_ is filled and reanalyze() builds the report from it. The worker gets
 * copies only, so cache_ and the published fields are touched on the main thread alone. A failed
 * company is cached with its error, so an unforced load does not ask for it again. The setters
 * alone leave the report as it is until reanalyze() runs.
 */
#include "models/CashFlowAuditModel.h"

#include "data/AShareDataProvider.h"
#include "data/ConcurrentFetch.h"
#include "data/ShanghaiDate.h"
#include "data/TolvaError.h"
#include "models/AppSettings.h"
#include "models/StatementLists.h"

#include <algorithm>

namespace vantrel {
namespace {

// Counts companies, not requests: each one makes a name search and then a statement fetch.
constexpr int companiesInFlight = 3;
constexpr int annualPeriods = 5;

// The company's name from the ticker search (its code when it has none, or when the search fails);
// none when the search answers without the company.
std::optional<std::string> companyName(const AShareDataProvider& data, const std::string& code,
                                       const std::stop_token& stop)
{
    try {
        // Only an exact code match counts, as a search can list other shares too.
        for (const TickerSearchItem& item : data.searchTickers(code, stop))
            if (item.thscode == code)
                return item.name.value_or(code);
        return std::nullopt;
    } catch (...) {
        // The name is a nicety: the code stands in for it.
    }
    // Must differ from the empty answer above, which fetchCompany reads as "not listed". A stop is
    // swallowed here as well; the check after the concurrent fetch in load() still ends the load.
    return code;
}

// The three annual statement lists at once.
void fetchStatements(const AShareDataProvider& data, CashFlowAuditAnalyzer::Input& input, const std::stop_token& stop)
{
    StatementLists lists = fetchStatementLists(data, input.thscode, FinancialPeriod::annual, annualPeriods, stop);
    // Moved in only after the whole fetch has returned, so a failure leaves the input without
    // partial statements.
    input.income = std::move(lists.income);
    input.balance = std::move(lists.balance);
    input.cashFlow = std::move(lists.cashFlow);
}

// A fetched company, and why its statements could not be had: worded on the main thread, in the words
// the status line uses.
struct FetchedCompany {
    CashFlowAuditAnalyzer::Input input;
    // Null when the statements were fetched.
    std::exception_ptr failure;
};

// One company: its name, then its statements. A failed statement request makes it a failed company;
// only a stop fails the fetch.
FetchedCompany fetchCompany(const AShareDataProvider& data, const std::string& code, const std::stop_token& stop)
{
    const std::optional<std::string> name = companyName(data, code, stop);
    CashFlowAuditAnalyzer::Input input{.thscode = code, .name = name.value_or(code)};
    try {
        fetchStatements(data, input, stop);
    } catch (...) {
        // Checked before the error is kept: a stop may surface as some other error, which must not
        // be recorded as the company's own failure.
        throwIfCancelled(stop);
        if (isCancellation(std::current_exception()))
            throw;
        return {{.thscode = code, .name = input.name}, std::current_exception()};
    }
    // A code the service neither lists nor has a statement of is no company at all.
    if (!name && input.income.empty() && input.balance.empty() && input.cashFlow.empty())
        return {{.thscode = code, .name = code}, std::make_exception_ptr(TolvaError::noMatchingShare(code))};
    return {std::move(input), nullptr};
}

} // namespace

// asOf_ is computed from clock_, so clock_ must stay declared before it in the class.
CashFlowAuditModel::CashFlowAuditModel(Services services, WallClock clock)
    : ModuleModel(std::move(services)), clock_(std::move(clock)), pool_(AppSettings::defaultCashFlowPool()),
      asOf_(endOfDay(clock_()))
{}

CashFlowAuditModel::Instant CashFlowAuditModel::endOfDay(Instant instant)
{
    using namespace std::chrono;
    // The next day's start, less a millisecond: 24 hours on, as Shanghai keeps no daylight saving.
    return Instant(milliseconds(ShanghaiDate::startOfDayMs(instant))) + days(1) - milliseconds(1);
}

CashFlowAuditModel::~CashFlowAuditModel() = default;

void CashFlowAuditModel::setPool(std::vector<std::string> pool)
{
    assign(pool_, std::move(pool));
}
void CashFlowAuditModel::setAsOf(Instant asOf)
{
    assign(asOf_, asOf);
}
void CashFlowAuditModel::setSelectedCode(std::optional<std::string> code)
{
    assign(selectedCode_, std::move(code));
}
void CashFlowAuditModel::setSortKey(CashFlowAuditSortKey key)
{
    assign(sortKey_, key);
}

std::vector<std::string> CashFlowAuditModel::poolCodes() const
{
    // Cleaning comes before the cut, so the limit applies to the cleaned list: 25 remaining codes
    // give the first 20.
    auto codes = AppSettings::sanitizePool(pool_);
    if (codes.size() > poolLimit)
        codes.resize(poolLimit);
    return codes;
}

// Being cached is the only test, so a company cached with an error counts as fetched.
std::vector<std::string> CashFlowAuditModel::codesToFetch(bool force) const
{
    std::vector<std::string> codes = poolCodes();
    if (!force)
        std::erase_if(codes, [this](const std::string& code) { return cache_.contains(code); });
    return codes;
}

CashFlowAuditModel::LoadScope CashFlowAuditModel::loadScope(bool force) const
{
    // The codes to fetch are a subset of the pool codes, so the subtraction cannot wrap. With 5
    // codes of which 2 are cached, an unforced load gives 3 fetched and 2 held, a forced one 5 and
    // 0.
    const std::size_t fetched = codesToFetch(force).size();
    return {.fetched = fetched, .held = poolCodes().size() - fetched};
}

void CashFlowAuditModel::load(bool force)
{
    // Taken now and passed on to publish(), so a pool changed during the load does not alter which
    // companies this load audits.
    const auto codes = poolCodes();
    auto missing = codesToFetch(force);
    // Drops companies outside the pool too. Until the load publishes, reanalyze() finds nothing
    // and the old report stays; after a cancelled load, the next one fetches everything again.
    if (force)
        cache_.clear();
    run(
        [data = data(), missing = std::move(missing)](const LoadContext& load) {
            const auto progress = [&load](int done, int total) {
                load.progress("财务报表 " + std::to_string(done) + "/" + std::to_string(total) + " 只(每只 3 张表)");
            };
            auto fetched = ConcurrentFetch::map(
                missing, companiesInFlight, progress,
                [&data](const std::string& code, std::stop_token stop) { return fetchCompany(*data, code, stop); },
                load.stop());
            load.throwIfCancelled();
            return fetched;
        },
        [this, codes](std::vector<FetchedCompany> fetched) {
            std::vector<CashFlowAuditAnalyzer::Input> inputs;
            inputs.reserve(fetched.size());
            for (FetchedCompany& company : fetched) {
                if (company.failure)
                    company.input.error = describe()(company.failure);
                inputs.push_back(std::move(company.input));
            }
            publish(codes, std::move(inputs));
        });
}

void CashFlowAuditModel::publish(const std::vector<std::string>& codes,
                                 std::vector<CashFlowAuditAnalyzer::Input> fetched)
{
    for (auto& input : fetched) {
        // Copied out because the input that holds the code is moved in the same call.
        std::string code = input.thscode;
        cache_.insert_or_assign(std::move(code), std::move(input));
    }
    reanalyze(codes);
}

void CashFlowAuditModel::reanalyze(const std::optional<std::vector<std::string>>& codes)
{
    std::vector<CashFlowAuditAnalyzer::Input> inputs;
    // Inputs follow the order of the codes; a code not cached is skipped.
    for (const std::string& code : codes ? *codes : poolCodes())
        if (const auto found = cache_.find(code); found != cache_.end())
            inputs.push_back(found->second);
    if (inputs.empty())
        return;
    // Read once, so that the audit's moment and the bound on the cut-off agree. At 10:00 a cut-off
    // of today 23:59:59.999 becomes 10:00, while yesterday's stays.
    const Instant now = clock_();
    assign(report_, CashFlowAuditAnalyzer::run(now, std::min(asOf_, now), inputs));
    const bool selectionAudited = selectedCode_ &&
        std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) { return input.thscode == *selectedCode_; });
    // A selection outside the audited companies would make selectedCompany() return null although
    // the report has others to show.
    if (selectedCode_ && !selectionAudited)
        assign(selectedCode_, std::nullopt);
}

const CashFlowAuditReport::Company* CashFlowAuditModel::selectedCompany() const
{
    if (!report_)
        return nullptr;
    // A selected code missing from the report gives null rather than falling back to the first
    // loaded company.
    if (selectedCode_) {
        for (const auto& company : report_->companies)
            if (company.thscode == *selectedCode_)
                return &company;
        return nullptr;
    }
    const auto loaded = report_->loaded();
    return loaded.empty() ? nullptr : loaded.front();
}

} // namespace vantrel

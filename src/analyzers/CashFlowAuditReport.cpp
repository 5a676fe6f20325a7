/*
 * Answers questions about a cash-flow audit that has already been filled in: counts and averages
 * per company, completeness over the pool, the screening order and the text to copy. The report's
 * figures are read and never changed here. Ranking goes through the free function value(), which
 * turns a sort key into a number for a company, and then through ranksBefore(). promptText() sits
 * on top: it takes the order from sorted(), writes a line for each company that loaded, then the
 * field counts, the fetch errors and the definitions.
 */
#include "analyzers/CashFlowAuditReport.h"

#include "analyzers/CashFlowAuditAnalyzer.h"
#include "analyzers/FinancialFigures.h"
#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"

#include <algorithm>

namespace vantrel {

namespace {

using Company = CashFlowAuditReport::Company;
using CashFlowPeriod = CashFlowAuditReport::Period;

// The operating cash flow and net profit of a period, when it carries both.
struct CashAgainstProfit {
    double operatingCash;
    double netProfit;
};

std::optional<CashAgainstProfit> cashAgainstProfit(const CashFlowPeriod& period)
{
    const auto operatingCash = FinancialFigures::amount(period.cashFlow, &CashFlowStatement::act_cash_flow_net);
    const auto netProfit = FinancialFigures::amount(period.income, &IncomeStatement::net_profit);
    // One missing side drops the period altogether; treating it as 0 would make a gap look like a
    // covered or uncovered year.
    if (!operatingCash || !netProfit)
        return std::nullopt;
    return CashAgainstProfit{*operatingCash, *netProfit};
}

// Companies passing this test have a last period, which the callers of periods.back() depend on. A
// company with neither error nor periods is neither loaded nor failed.
bool isLoaded(const Company& company)
{
    return !company.error && !company.periods.empty();
}

bool isFailed(const Company& company)
{
    return company.error.has_value();
}

// Keeps the input order. The pointers refer to elements of the given vector, so they dangle once
// it is destroyed or reallocated.
std::vector<const Company*> companiesWhere(const std::vector<Company>& companies, bool (*keep)(const Company&))
{
    std::vector<const Company*> kept;
    for (const auto& company : companies)
        if (keep(company))
            kept.push_back(&company);
    return kept;
}

// A loaded company with its value under the sort key, taken once before sorting.
struct Ranked {
    std::optional<double> value;
    const Company* company;
};

// a ranks before b: by value in the key's direction, those with a value first, the others by name.
bool ranksBefore(bool ascending, const Ranked& a, const Ranked& b)
{
    // Equal values give false both ways round, which leaves such a pair to the stable sort and so
    // in pool order.
    if (a.value && b.value)
        return ascending ? *a.value < *b.value : *a.value > *b.value;
    // Exactly one of the two has a value here, so a goes first just when it is the one.
    if (a.value || b.value)
        return a.value.has_value();
    return a.company->name < b.company->name;
}

// The periods whose operating cash flow covers their net profit, and those that carry both.
struct CashCoverage {
    int covered = 0;
    int comparable = 0;
};

CashCoverage cashCoverage(const Company& company)
{
    CashCoverage coverage;
    for (const auto& period : company.periods) {
        if (const auto values = cashAgainstProfit(period)) {
            ++coverage.comparable;
            // The comparison is signed, so loss years can count: cash of -5 against a profit of
            // -10 is covered, while -10 against -5 is not.
            coverage.covered += values->operatingCash >= values->netProfit ? 1 : 0;
        }
    }
    return coverage;
}

std::string day(CashFlowAuditReport::Instant instant)
{
    return ShanghaiDate::dayFormatter().format(instant);
}

// The company must have at least one period, as the latest one is read without a check.
void appendCompanyLine(std::string& text, const Company& company)
{
    using FinancialFigures::number;
    using FinancialFigures::percent;
    const auto& latest = company.periods.back();
    const auto& metrics = latest.metrics;
    text += company.name;
    text += "(";
    text += latest.label;
    text += "):现金转化 ";
    text += number(metrics.cashConversion);
    text += ",FCF率 ";
    text += percent(metrics.fcfMargin);
    text += ",应计率 ";
    text += percent(metrics.accrualRatio);
    text += ",应收压力 ";
    text += percent(metrics.receivablePressure);
    text += ",净现金比例 ";
    text += percent(metrics.netCashRatio);
    text += ";5年均值 ";
    text += number(company.averageCashConversion());
    text += ",现金覆盖利润 ";
    // Taken once for both numbers; yearsCashCovered() and yearsComparable() would each walk the
    // periods again.
    const auto coverage = cashCoverage(company);
    text += std::to_string(coverage.covered);
    text += "/";
    text += std::to_string(coverage.comparable);
    text += " 年";
}

// Gives the reader the same formulas as the notes on CashFlowMetrics, so a changed ratio needs its
// wording changed here too.
constexpr std::string_view definitions =
    "口径:现金转化率=经营现金流净额/净利润;自由现金流率=(经营现金流净额−购建固定资产等支付现金)/营业收入;"
    "应计利润率=(净利润−经营现金流净额)/资产总计;应收压力=应收账款/营业收入;"
    "净现金比例=(货币资金−负债合计)/资产总计;分母为 0 或缺失留空。仅供研究参考,不构成投资建议。";

} // namespace

std::optional<double> CashFlowAuditReport::Company::averageCashConversion() const
{
    double sum = 0;
    int count = 0;
    for (const auto& period : periods) {
        if (period.metrics.cashConversion) {
            sum += *period.metrics.cashConversion;
            ++count;
        }
    }
    // Periods without a ratio do not dilute the mean: 1.2, absent and 0.8 give 2.0 / 2 = 1.0.
    return count == 0 ? std::nullopt : std::optional<double>(sum / count);
}

int CashFlowAuditReport::Company::yearsCashCovered() const
{
    return cashCoverage(*this).covered;
}

int CashFlowAuditReport::Company::yearsComparable() const
{
    return cashCoverage(*this).comparable;
}

int CashFlowAuditReport::Company::missingFields() const
{
    int missing = 0;
    for (const auto& period : periods)
        for (const auto& field : CashFlowAuditAnalyzer::fieldValues(period))
            missing += field.value ? 0 : 1;
    return missing;
}

std::vector<const Company*> CashFlowAuditReport::loaded() const&
{
    return companiesWhere(companies, isLoaded);
}

std::vector<const Company*> CashFlowAuditReport::failed() const&
{
    return companiesWhere(companies, isFailed);
}

std::vector<std::string> CashFlowAuditReport::latestPeriodLabels() const
{
    std::vector<std::string> labels;
    for (const auto& company : companies)
        if (isLoaded(company))
            labels.push_back(company.periods.back().label);
    // std::unique drops just neighbouring repeats, so equal labels must be brought together first.
    std::stable_sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    return labels;
}

int CashFlowAuditReport::totalPeriods() const
{
    int total = 0;
    for (const auto& company : companies)
        if (isLoaded(company))
            total += static_cast<int>(company.periods.size());
    return total;
}

double CashFlowAuditReport::overallCompleteness() const
{
    int present = 0;
    int expected = 0;
    for (const auto& row : fields) {
        present += row.present;
        expected += row.expected;
    }
    // Fields weigh in by their expected counts: 9/10 and 1/2 give 10/12, about 0.83, not the 0.7
    // of averaging the two shares. The cast prevents integer division.
    return expected == 0 ? 0 : static_cast<double>(present) / expected;
}

std::vector<const Company*> CashFlowAuditReport::sorted(CashFlowAuditSortKey key) const&
{
    std::vector<Ranked> ranked;
    ranked.reserve(companies.size());
    for (const auto& company : companies)
        if (isLoaded(company))
            ranked.push_back({value(key, company), &company});
    // Under cashConversion, A with 0.8, B without a value and C with 1.2 come out as C, A, B; a
    // failed D is appended afterwards.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [up = ascending(key)](const Ranked& a, const Ranked& b) { return ranksBefore(up, a, b); });
    std::vector<const Company*> order;
    order.reserve(companies.size());
    for (const auto& entry : ranked)
        order.push_back(entry.company);
    const auto failures = failed();
    order.insert(order.end(), failures.begin(), failures.end());
    return order;
}

std::string CashFlowAuditReport::promptText() const
{
    std::string text;
    // A size estimate to spare reallocations, not a limit; ten companies reserve 1024 + 3200 =
    // 4224 bytes.
    text.reserve(1024 + 320 * companies.size());
    text += "【现金流质量稽核台 · 观察池 ";
    text += std::to_string(companies.size());
    text += " 只 · 年报 ×5 · 披露截止 ";
    text += day(asOf);
    text += " · 生成 ";
    text += day(generatedAt);
    text += "】\n";

    bool firstLine = true;
    for (const Company* company : sorted(CashFlowAuditSortKey::cashConversion)) {
        // sorted() puts failed companies at the end; they are listed with their errors further
        // down. Those left are loaded, as appendCompanyLine() requires.
        if (company->error)
            continue;
        if (!firstLine)
            text += "\n";
        firstLine = false;
        appendCompanyLine(text, *company);
    }

    text += "\n字段完整度:";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ",";
        text += fields[i].field + " " + std::to_string(fields[i].present) + "/" + std::to_string(fields[i].expected);
    }
    text += ";整体 ";
    text += NumberFormat::number(overallCompleteness() * 100);
    text += "%\n";

    bool firstFailure = true;
    for (const auto& company : companies) {
        if (!company.error)
            continue;
        // The flag picks the heading for the first failure and a separator for later ones. If it
        // is still set after the loop, nothing was written and the closing line break is left out.
        text += firstFailure ? "取数失败:" : ";";
        firstFailure = false;
        text += company.thscode + " " + *company.error;
    }
    if (!firstFailure)
        text += "\n";

    text += definitions;
    return text;
}

std::optional<double> value(CashFlowAuditSortKey key, const CashFlowAuditReport::Company& company)
{
    // Handled before the latest period is looked up, because the average spans the periods and
    // copes with an empty list itself.
    if (key == CashFlowAuditSortKey::averageCashConversion)
        return company.averageCashConversion();
    if (company.periods.empty())
        return std::nullopt;
    const auto& metrics = company.periods.back().metrics;
    switch (key) {
    case CashFlowAuditSortKey::cashConversion:
        return metrics.cashConversion;
    case CashFlowAuditSortKey::fcfMargin:
        return metrics.fcfMargin;
    case CashFlowAuditSortKey::accrualRatio:
        return metrics.accrualRatio;
    case CashFlowAuditSortKey::receivablePressure:
        return metrics.receivablePressure;
    case CashFlowAuditSortKey::netCashRatio:
        return metrics.netCashRatio;
    // Already answered above; the case stays so that the switch names each key.
    case CashFlowAuditSortKey::averageCashConversion:
        break;
    }
    return std::nullopt;
}

} // namespace vantrel

#include "analyzers/CashFlowAuditReport.h"

#include "analyzers/CashFlowAuditAnalyzer.h"
#include "analyzers/FinancialFigures.h"
#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"

#include <algorithm>

namespace vantrel {

namespace {

using Company = CashFlowAuditReport::Company;
using Period = CashFlowAuditReport::Period;

// The operating cash flow and net profit of a period, when it carries both.
struct CashAgainstProfit {
    double operatingCash;
    double netProfit;
};

std::optional<CashAgainstProfit> cashAgainstProfit(const Period& period)
{
    if (!period.cashFlow || !period.cashFlow->act_cash_flow_net || !period.income || !period.income->net_profit)
        return std::nullopt;
    return CashAgainstProfit{*period.cashFlow->act_cash_flow_net, *period.income->net_profit};
}

bool isLoaded(const Company& company) { return !company.error && !company.periods.empty(); }

std::vector<Company> companiesWhere(const std::vector<Company>& companies, bool (*keep)(const Company&))
{
    std::vector<Company> kept;
    std::copy_if(companies.begin(), companies.end(), std::back_inserter(kept), keep);
    return kept;
}

// Company a ranks before company b under the key.
bool ranksBefore(CashFlowAuditSortKey key, const Company& a, const Company& b)
{
    const auto valueA = value(key, a);
    const auto valueB = value(key, b);
    if (valueA && valueB)
        return ascending(key) ? *valueA < *valueB : *valueA > *valueB;
    if (valueA || valueB)
        return valueA.has_value();
    return a.name < b.name;
}

// The screening order as pointers into the report.
std::vector<const Company*> screeningOrder(const CashFlowAuditReport& report, CashFlowAuditSortKey key)
{
    std::vector<const Company*> order;
    order.reserve(report.companies.size());
    for (const auto& company : report.companies) {
        if (isLoaded(company))
            order.push_back(&company);
    }
    std::stable_sort(order.begin(), order.end(), [key](const Company* a, const Company* b) { return ranksBefore(key, *a, *b); });
    for (const auto& company : report.companies) {
        if (company.error)
            order.push_back(&company);
    }
    return order;
}

std::string day(CashFlowAuditReport::Instant instant) { return ShanghaiDate::dayFormatter().format(instant); }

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
    text += std::to_string(company.yearsCashCovered());
    text += "/";
    text += std::to_string(company.yearsComparable());
    text += " 年";
}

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
    return count == 0 ? std::nullopt : std::optional<double>(sum / count);
}

int CashFlowAuditReport::Company::yearsCashCovered() const
{
    return static_cast<int>(std::count_if(periods.begin(), periods.end(), [](const Period& period) {
        const auto values = cashAgainstProfit(period);
        return values && values->operatingCash >= values->netProfit;
    }));
}

int CashFlowAuditReport::Company::yearsComparable() const
{
    return static_cast<int>(std::count_if(
        periods.begin(), periods.end(), [](const Period& period) { return cashAgainstProfit(period).has_value(); }));
}

int CashFlowAuditReport::Company::missingFields() const
{
    int missing = 0;
    for (const auto& period : periods) {
        for (const auto& field : CashFlowAuditAnalyzer::fieldValues(period))
            missing += field.value ? 0 : 1;
    }
    return missing;
}

std::vector<Company> CashFlowAuditReport::loaded() const { return companiesWhere(companies, isLoaded); }

std::vector<Company> CashFlowAuditReport::failed() const
{
    return companiesWhere(companies, [](const Company& company) { return company.error.has_value(); });
}

std::vector<std::string> CashFlowAuditReport::latestPeriodLabels() const
{
    std::vector<std::string> labels;
    for (const auto& company : companies) {
        if (isLoaded(company))
            labels.push_back(company.periods.back().label);
    }
    std::stable_sort(labels.begin(), labels.end());
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    return labels;
}

int CashFlowAuditReport::totalPeriods() const
{
    int total = 0;
    for (const auto& company : companies) {
        if (isLoaded(company))
            total += static_cast<int>(company.periods.size());
    }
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
    return expected == 0 ? 0 : static_cast<double>(present) / expected;
}

std::vector<Company> CashFlowAuditReport::sorted(CashFlowAuditSortKey key) const
{
    std::vector<Company> result;
    const auto order = screeningOrder(*this, key);
    result.reserve(order.size());
    for (const Company* company : order)
        result.push_back(*company);
    return result;
}

std::string CashFlowAuditReport::promptText() const
{
    std::string text = "【现金流质量稽核台 · 观察池 ";
    text += std::to_string(companies.size());
    text += " 只 · 年报 ×5 · 披露截止 ";
    text += day(asOf);
    text += " · 生成 ";
    text += day(generatedAt);
    text += "】\n";

    bool firstLine = true;
    for (const Company* company : screeningOrder(*this, CashFlowAuditSortKey::cashConversion)) {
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
    if (key == CashFlowAuditSortKey::averageCashConversion)
        return company.averageCashConversion();
    if (company.periods.empty())
        return std::nullopt;
    const auto& metrics = company.periods.back().metrics;
    switch (key) {
    case CashFlowAuditSortKey::cashConversion: return metrics.cashConversion;
    case CashFlowAuditSortKey::fcfMargin: return metrics.fcfMargin;
    case CashFlowAuditSortKey::accrualRatio: return metrics.accrualRatio;
    case CashFlowAuditSortKey::receivablePressure: return metrics.receivablePressure;
    case CashFlowAuditSortKey::netCashRatio: return metrics.netCashRatio;
    case CashFlowAuditSortKey::averageCashConversion: break;
    }
    return std::nullopt;
}

} // namespace vantrel

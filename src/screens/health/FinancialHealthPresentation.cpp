/*
 * Turns a financial health report into what the screen shows: fact cards, headline tiles, chart
 * series, table rows and indicator panels, with the ratios they need worked out on the way. The
 * functions keep no state of their own and read the report and the language's strings they are
 * given. The report's periods are taken as oldest first, so the last is the latest and the one
 * before it the previous. A missing figure travels as nullopt through the ratios and formatters
 * into the finished fact or cell, so no zero stands in for it.
 */
#include "screens/health/FinancialHealthPresentation.h"

#include "analyzers/FinancialFigures.h"
#include "analyzers/FinancialIndicatorCatalog.h"
#include "data/MoneyFormat.h"
#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/style/SignColor.h"
#include "ui/text/ValueTexts.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vantrel {

namespace FinancialHealthPresentation {

namespace {

using FinancialFigures::difference;
using FinancialFigures::ratio;

const QString joint = QStringLiteral(" \u00B7 ");

QString number(double value)
{
    return uiText(NumberFormat::number(value));
}

std::optional<QString> money(std::optional<double> amount)
{
    if (!amount)
        return std::nullopt;
    return uiText(MoneyFormat::yuan(*amount));
}

// Takes a fraction, not a percentage: 0.25 is handed to number as 25. Year-on-year changes are
// fractions as well and are scaled the same way.
std::optional<QString> percent(std::optional<double> fraction)
{
    if (!fraction)
        return std::nullopt;
    return number(*fraction * 100) + QLatin1Char('%');
}

// Unlike percent, this leaves the value unscaled: a ratio of 2 reads as two times, not as 200%.
std::optional<QString> multiple(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return number(*value) + QChar(0x00D7);
}

// "caption(note)", with ASCII parentheses in both languages.
QString noted(const std::string& caption, const std::string& note)
{
    return uiText(caption) + QLatin1Char('(') + uiText(note) + QLatin1Char(')');
}

// "环比上期 +1.5 pp": the difference of two ratios in percentage points, a plus sign from zero up.
std::optional<QString> pointChange(const L10nStrings& l10n, std::optional<double> latest,
                                   std::optional<double> previous)
{
    if (!latest || !previous)
        return std::nullopt;
    // Two ratios taken from different statements differ in their last bits even when they are the
    // same: a change that rounds to zero at hundredths of a point is none.
    constexpr double halfHundredth = 0.005;
    double points = (*latest - *previous) * 100;
    // Setting the value to exactly zero also settles its sign: 29.996% after 30% is -0.004 points,
    // which becomes 0 and takes the plus sign.
    if (std::fabs(points) < halfHundredth)
        points = 0;
    return uiText(l10n.vsPrevious) + QLatin1Char(' ') + (points >= 0 ? QStringLiteral("+") : QString()) +
        number(points) + QStringLiteral(" pp");
}

// A null period reads as a missing figure, so callers can pass the result of previousPeriod
// without testing it first.
std::optional<double> field(const Period* period, std::optional<double> Period::*member)
{
    return period ? period->*member : std::nullopt;
}

template <class Statement>
std::optional<double> statementField(const std::optional<Statement>& statement,
                                     std::optional<double> Statement::*member)
{
    return FinancialFigures::amount(statement, member);
}

// A fact with neither a comparison line nor a tint.
Fact plain(const std::string& label, std::optional<QString> value)
{
    return {uiText(label), std::move(value), std::nullopt, std::nullopt};
}

} // namespace

// Tells the board from the code's first digits or its suffix. Whatever matches no test, an unknown
// or empty code included, counts as main board. The names are Chinese in both languages, as they
// don't come from L10nStrings.
QString boardLabel(const std::string& code)
{
    const QString whole = uiText(code);
    const QString prefix = whole.left(6);
    if (prefix.startsWith(QLatin1String("688")) || prefix.startsWith(QLatin1String("689")))
        return QStringLiteral("科创板");
    if (prefix.startsWith(QLatin1String("300")) || prefix.startsWith(QLatin1String("301")))
        return QStringLiteral("创业板");
    // The suffix is tested besides the leading digit because a Beijing code may also begin with 9,
    // which the digits 4 and 8 would not catch.
    if (whole.endsWith(QLatin1String(".BJ")) || prefix.startsWith(QLatin1Char('4')) ||
        prefix.startsWith(QLatin1Char('8')))
        return QStringLiteral("北交所");
    return QStringLiteral("主板");
}

// A missing time and a time that gives no day both end as missingValueText, so callers need not
// tell them apart.
QString dayText(std::optional<std::int64_t> epochMs)
{
    const auto day = epochMs ? ShanghaiDate::dayOfMs(*epochMs) : std::nullopt;
    return day ? uiText(*day) : missingValueText;
}

// Only spaces and tabs count as blank. An empty query fails the same test, as nothing is found in
// it either.
bool canSearch(const std::string& query, bool isLoading)
{
    return !isLoading && query.find_first_not_of(" \t") != std::string::npos;
}

// Builds a fact whose second line holds up to two comparisons: the year-on-year change, which
// arrives ready as a fraction, and the change from the previous period, which is worked out here.
// Each is left out when its figures are missing, and with neither there is no second line at all.
Fact fact(const L10nStrings& l10n, QString label, std::optional<QString> value, std::optional<double> yoy,
          std::optional<double> previous, std::optional<double> current)
{
    QStringList parts;
    if (yoy)
        parts << uiText(l10n.yoy) + QLatin1Char(' ') + number(*yoy * 100) + QLatin1Char('%');
    // Dividing by the magnitude keeps the sign true to the direction when the previous figure is a
    // loss: from -100 to -50 is 50 / 100, a rise of 50%, where dividing by -100 would show a fall.
    // A previous figure of zero has no relative change and adds no part.
    if (previous && current && *previous != 0)
        parts << uiText(l10n.vsPrevious) + QLatin1Char(' ') +
                number((*current - *previous) / std::fabs(*previous) * 100) + QLatin1Char('%');
    // The tint follows the year-on-year change alone; a fact that has only the change from the
    // previous period stays untinted.
    return {std::move(label), std::move(value),
            parts.isEmpty() ? std::nullopt : std::optional<QString>(parts.join(joint)),
            yoy ? std::optional<Tint>(signColor(*yoy)) : std::nullopt};
}

// The period before the latest, or null when there are fewer than two; the size test also keeps
// the unsigned subtraction from wrapping. The pointer leads into the report's own vector, so it
// holds only while the report lives and its periods are not changed.
const Period* previousPeriod(const FinancialHealthReport& report)
{
    return report.periods.size() > 1 ? &report.periods[report.periods.size() - 2] : nullptr;
}

// Revenue less operating costs, over revenue: 200 with costs of 150 gives 0.25. Without an income
// statement or its costs there is no margin, so missing costs can't pass for a margin of 100%.
std::optional<double> grossMargin(const Period* period)
{
    if (!period || !period->income || !period->income->operating_costs)
        return std::nullopt;
    return ratio(difference(period->revenue, period->income->operating_costs), period->revenue);
}

// Needs no null test of its own, because field already answers for a null period.
std::optional<double> netMargin(const Period* period)
{
    return ratio(field(period, &Period::netProfit), field(period, &Period::revenue));
}

// Total debt over total assets of the same balance sheet: 60 of 150 gives 0.4. The null test has
// to come first, since period->balance is read before statementField can answer for anything
// missing.
std::optional<double> debtRatio(const Period* period)
{
    if (!period)
        return std::nullopt;
    return ratio(statementField(period->balance, &BalanceSheet::total_debt),
                 statementField(period->balance, &BalanceSheet::assets_total));
}

// The three cumulative figures carry both comparisons; the single-quarter ones show their amount
// alone. The change from the previous period therefore compares running totals: 100 after one
// quarter and 220 after two shows as 120%.
std::vector<Fact> growthFacts(const Period& latest, const Period* previous, const L10nStrings& l10n)
{
    return {
        fact(l10n, uiText(l10n.revenue), money(latest.revenue), latest.revenueYoY, field(previous, &Period::revenue),
             latest.revenue),
        fact(l10n, uiText(l10n.netProfit), money(latest.netProfit), latest.netProfitYoY,
             field(previous, &Period::netProfit), latest.netProfit),
        fact(l10n, uiText(l10n.ocf), money(latest.ocf), latest.ocfYoY, field(previous, &Period::ocf), latest.ocf),
        {noted(l10n.revenue, l10n.singleQuarterNote), money(latest.revenueQ), std::nullopt, std::nullopt},
        {noted(l10n.netProfit, l10n.singleQuarterNote), money(latest.netProfitQ), std::nullopt, std::nullopt},
    };
}

// Margins are compared through pointChange rather than fact: from 20% to 25% is +5 pp, where a
// relative change would read 25%. Earnings per share bypass money and take the report's currency
// after a plain number.
std::vector<Fact> profitabilityFacts(const Period& latest, const Period* previous, const std::string& currency,
                                     const L10nStrings& l10n)
{
    const auto gross = grossMargin(&latest);
    const auto net = netMargin(&latest);
    return {
        {uiText(l10n.grossMargin), percent(gross), pointChange(l10n, gross, grossMargin(previous)), std::nullopt},
        {uiText(l10n.netMargin), percent(net), pointChange(l10n, net, netMargin(previous)), std::nullopt},
        plain(l10n.parentNetProfit, money(latest.parentNetProfit)),
        plain(l10n.operatingProfit, money(latest.operatingProfit)),
        plain(l10n.eps,
              latest.eps ? std::optional<QString>(number(*latest.eps) + QLatin1Char(' ') + uiText(currency))
                         : std::nullopt),
        plain(l10n.rdExpenses, money(latest.rdExpenses)),
    };
}

// Free cash flow is operating cash flow less capital expenditure, so capex counts as a positive
// outlay: 80 less 30 leaves 50. The chart and the period table take the same difference and must
// stay in step with it. Operating cash flow of 120 on a profit of 100 shows as a multiple of 1.2.
std::vector<Fact> cashFlowFacts(const Period& latest, const L10nStrings& l10n)
{
    return {
        plain(l10n.ocf, money(latest.ocf)),
        plain(l10n.capex, money(latest.capex)),
        plain(l10n.fcf, money(difference(latest.ocf, latest.capex))),
        plain(l10n.ocfToProfit, multiple(ratio(latest.ocf, latest.netProfit))),
        {noted(l10n.ocf, l10n.singleQuarterNote), money(latest.ocfQ), std::nullopt, std::nullopt},
    };
}

// Only the debt ratio is compared with the previous period, in points. Cash to debt is shown as a
// multiple; the other lines are balance sheet amounts as they stand.
std::vector<Fact> leverageFacts(const Period& latest, const Period* previous, const L10nStrings& l10n)
{
    const auto& balance = latest.balance;
    const auto debt = debtRatio(&latest);
    return {
        {uiText(l10n.debtRatio), percent(debt), pointChange(l10n, debt, debtRatio(previous)), std::nullopt},
        plain(l10n.cashToDebt,
              multiple(ratio(statementField(balance, &BalanceSheet::cash),
                             statementField(balance, &BalanceSheet::total_debt)))),
        plain(l10n.totalAssets, money(statementField(balance, &BalanceSheet::assets_total))),
        plain(l10n.totalDebt, money(statementField(balance, &BalanceSheet::total_debt))),
        plain(l10n.cashHoldings, money(statementField(balance, &BalanceSheet::cash))),
        plain(l10n.equity, money(statementField(balance, &BalanceSheet::holder_equity_total))),
        plain(l10n.receivables, money(statementField(balance, &BalanceSheet::accounts_receivable))),
    };
}

std::vector<FactCard> factCards(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    // Must come before back(), which is undefined on an empty vector. A single period is enough to
    // go on: previous is then null, and the comparisons with it drop out.
    if (report.periods.empty())
        return {};
    const Period& latest = report.periods.back();
    const Period* previous = previousPeriod(report);
    return {
        {uiText(l10n.growthSection), growthFacts(latest, previous, l10n)},
        {uiText(l10n.profitabilitySection), profitabilityFacts(latest, previous, report.currency, l10n)},
        {uiText(l10n.cashFlowSection), cashFlowFacts(latest, l10n)},
        {uiText(l10n.leverageSection), leverageFacts(latest, previous, l10n)},
    };
}

// Gives its four tiles even for a report without periods, unlike factCards: the period tiles then
// show missingValueText, and the last one counts complete periods out of those loaded, as in "7 /
// 8".
std::vector<Tile> headlineTiles(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    const Period* latest = report.periods.empty() ? nullptr : &report.periods.back();
    const auto yearAgo = report.yearAgo();
    return {
        {uiText(l10n.stock), uiName(report.name), ThemeColor::accentStrong,
         uiText(report.thscode) + joint + boardLabel(report.thscode)},
        {uiText(l10n.latestPeriod), latest ? uiText(latest->label) : missingValueText, ThemeColor::text,
         uiText(l10n.cumulativeNote) + joint + uiText(l10n.reportDate) + QLatin1Char(' ') +
             dayText(latest ? latest->reportDateMs : std::nullopt)},
        {uiText(l10n.yearAgoSame), yearAgo ? uiText(yearAgo->label) : missingValueText, ThemeColor::text,
         yearAgo && yearAgo->reportDateMs ? std::optional<QString>(dayText(yearAgo->reportDateMs)) : std::nullopt},
        {uiText(l10n.statementsComplete),
         QString::number(report.completePeriods()) + QStringLiteral(" / ") + QString::number(report.periods.size()),
         ThemeColor::text, uiText(l10n.currencyLabel) + QLatin1Char(' ') + uiText(report.currency)},
    };
}

QString dataTimeLine(const FinancialHealthReport& report, const L10nStrings& l10n)
{
    // Without a period the line keeps its shape, with missingValueText for the label and the day;
    // the currency and the time of generation belong to the report itself.
    const Period* latest = report.periods.empty() ? nullptr : &report.periods.back();
    return uiText(l10n.latestPeriod) + QLatin1Char(' ') + (latest ? uiText(latest->label) : missingValueText) +
        QLatin1Char('(') + uiText(l10n.cumulativeNote) + QStringLiteral(")\u00B7 ") + uiText(l10n.reportDate) +
        QLatin1Char(' ') + dayText(latest ? latest->reportDateMs : std::nullopt) + joint + uiText(l10n.currencyLabel) +
        QLatin1Char(' ') + uiText(report.currency) + joint +
        uiText(L10nStrings::fill(l10n.generatedAtFormat, {ShanghaiDate::dayFormatter().format(report.generatedAt)}));
}

// Texts to show, not requests to send: an ellipsis stands where a value would go. The list is
// built on the first call and shared by later ones, so the returned reference stays valid.
const QStringList& endpoints()
{
    static const QStringList list{
        QStringLiteral("GET /api/meta/tickers/search?q=\u2026(消歧为唯一 A 股 thscode;请求头 X-api-key)"),
        QStringLiteral("GET /api/a-share/financials/income-statements?thscode=\u2026&period=quarterly&limit=8"),
        QStringLiteral("GET /api/a-share/financials/balance-sheets?thscode=\u2026&period=quarterly&limit=8"),
        QStringLiteral("GET /api/a-share/financials/cash-flow-statements?thscode=\u2026&period=quarterly&limit=8"),
        QStringLiteral("GET /api/a-share/financials/indicators?thscode=\u2026&report=yyyy-N(最新报告期)"),
    };
    return list;
}

// Moves the hovered period by step and stops at either end. With eight periods, a step of 1 from
// index 2 gives 3, and from index 7 stays at 7. With nothing hovered, or a time that matches no
// period, 1 enters at the first period and -1 at the last (8 - 1 = 7). A report without periods
// gives the hover back unchanged.
std::optional<std::int64_t> steppedHover(const FinancialHealthReport& report, std::optional<std::int64_t> hovered,
                                         int step)
{
    const auto& periods = report.periods;
    if (periods.empty())
        return hovered;
    // Signed, so that a step to the left of the first period becomes a negative target that the
    // clamp below can catch, not a huge unsigned one.
    const auto count = static_cast<std::int64_t>(periods.size());
    const auto match = std::find_if(periods.begin(), periods.end(),
                                    [&](const Period& period) { return hovered == period.periodEndMs; });
    const std::int64_t target = match != periods.end() ? (match - periods.begin()) + step
        : step >= 1                                    ? std::int64_t{step} - 1
                                                       : count + step;
    // The clamp relies on count being at least 1, which the early return for empty periods
    // ensures; only then is index 0 an element.
    return periods[static_cast<std::size_t>(std::max<std::int64_t>(std::min(target, count - 1), 0))].periodEndMs;
}

// First picks the columns for the kind and mode, then fills the series and every point from that
// one list. The value at an index of a point therefore belongs to the series at the same index; a
// column added to the list reaches both.
SeriesData seriesPoints(const FinancialHealthReport& report, FinancialSeriesKind kind, bool singleQuarter,
                        const L10nStrings& l10n)
{
    using Value = std::optional<double> (*)(const Period&);
    // A series' name and colour with the function that reads its value from a period. The function
    // is a plain pointer, so a lambda stored here can't capture anything.
    struct Column {
        PeriodBarChart::Series series;
        Value value;
    };
    std::vector<Column> columns;
    const auto& mode = singleQuarter ? l10n.singleQuarterNote : l10n.cumulativeNote;
    switch (kind) {
    case FinancialSeriesKind::revenue:
        columns.push_back({{noted(l10n.revenue, mode), ThemeColor::accent},
                           singleQuarter ? Value([](const Period& p) { return p.revenueQ; })
                                         : Value([](const Period& p) { return p.revenue; })});
        break;
    case FinancialSeriesKind::profit:
        columns.push_back({{noted(l10n.netProfit, mode), ThemeColor::up},
                           singleQuarter ? Value([](const Period& p) { return p.netProfitQ; })
                                         : Value([](const Period& p) { return p.netProfit; })});
        // The parent company's share is added for cumulative figures only, so a profit chart has
        // two series in that mode and one for single quarters.
        if (!singleQuarter)
            columns.push_back({{uiText(l10n.parentNetProfit), ThemeColor::accent},
                               [](const Period& p) { return p.parentNetProfit; }});
        break;
    case FinancialSeriesKind::cashFlow:
        // A single quarter shows operating cash flow alone: capex is read only as the figure that
        // pairs with the cumulative ocf, and taking it from ocfQ would mix two time spans.
        if (singleQuarter) {
            columns.push_back({{noted(l10n.ocf, mode), ThemeColor::up}, [](const Period& p) { return p.ocfQ; }});
            break;
        }
        columns.push_back({{uiText(l10n.ocf), ThemeColor::up}, [](const Period& p) { return p.ocf; }});
        columns.push_back({{uiText(l10n.capex), ThemeColor::down}, [](const Period& p) { return p.capex; }});
        columns.push_back(
            {{uiText(l10n.fcf), ThemeColor::accent}, [](const Period& p) { return difference(p.ocf, p.capex); }});
        break;
    }
    SeriesData data;
    for (const Column& column : columns)
        data.series.push_back(column.series);
    data.points.reserve(report.periods.size());
    for (const Period& period : report.periods) {
        // The points keep the report's order, oldest first, and are identified by the period's
        // end, the same time that steppedHover and hoverReadout look up. A missing figure is still
        // pushed, as nullopt, so the later values keep their places.
        PeriodBarChart::Point point{period.periodEndMs, uiText(period.label), {}};
        for (const Column& column : columns)
            point.values.push_back(column.value(period));
        data.points.push_back(std::move(point));
    }
    return data;
}

QString kindName(FinancialSeriesKind kind, const L10nStrings& l10n)
{
    switch (kind) {
    case FinancialSeriesKind::revenue:
        return uiText(l10n.seriesRevenue);
    case FinancialSeriesKind::profit:
        return uiText(l10n.seriesProfit);
    case FinancialSeriesKind::cashFlow:
        return uiText(l10n.seriesCashFlow);
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new kind is not handled.
    return {};
}

QString seriesTitle(FinancialSeriesKind kind, bool singleQuarter, const L10nStrings& l10n)
{
    return kindName(kind, l10n) + joint + uiText(singleQuarter ? l10n.singleQuarterNote : l10n.cumulativeNote);
}

// Gives no text when nothing is hovered, and none either when the hovered time is not among this
// report's periods, as may happen after another report has replaced the one it was taken from.
std::optional<QString> hoverReadout(const FinancialHealthReport& report, std::optional<std::int64_t> hovered,
                                    const L10nStrings& l10n)
{
    if (!hovered)
        return std::nullopt;
    const auto match = std::find_if(report.periods.begin(), report.periods.end(),
                                    [&](const Period& period) { return period.periodEndMs == *hovered; });
    if (match == report.periods.end())
        return std::nullopt;
    return uiText(match->label) + joint + uiText(l10n.reportDate) + QLatin1Char(' ') + dayText(match->reportDateMs);
}

// The captions must keep the order of periodRows: the first two head the label and the report
// date, the other eight the cells. The year-on-year caption appears twice, after revenue and after
// net profit, each time for the figure to its left.
QStringList periodColumns(const L10nStrings& l10n)
{
    QStringList captions;
    for (const std::string* caption : {&l10n.periodsLoaded, &l10n.reportDate, &l10n.revenue, &l10n.yoy, &l10n.netProfit,
                                       &l10n.yoy, &l10n.ocf, &l10n.fcf, &l10n.grossMargin, &l10n.debtRatio})
        captions << uiText(*caption);
    return captions;
}

std::vector<PeriodRow> periodRows(const FinancialHealthReport& report)
{
    // The colour comes from the same optional as the text, so a missing change is passed on to
    // signColor as missing, not as zero.
    const auto change = [](std::optional<double> yoy) { return Cell{percent(yoy), signColor(yoy)}; };
    const auto amount = [](std::optional<double> value) { return Cell{money(value)}; };
    std::vector<PeriodRow> rows;
    rows.reserve(report.periods.size());
    // Runs backwards, so the table has the newest period on top while the chart runs from the
    // oldest. The row's last field is true when at least one of the three statements is missing.
    // &*period turns the reverse iterator into the pointer the ratio functions take.
    for (auto period = report.periods.rbegin(); period != report.periods.rend(); ++period)
        rows.push_back(
            {period->periodEndMs,
             uiText(period->label),
             dayText(period->reportDateMs),
             {amount(period->revenue), change(period->revenueYoY), amount(period->netProfit),
              change(period->netProfitYoY), amount(period->ocf), amount(difference(period->ocf, period->capex)),
              Cell{percent(grossMargin(&*period))}, Cell{percent(debtRatio(&*period))}},
             !(period->income && period->balance && period->cashFlow)});
    return rows;
}

// True once a single ability has an indicator. Indicators that are absent, have no abilities or
// have only empty ones all count as nothing to show.
bool showsIndicators(const FinancialHealthReport& report)
{
    return report.indicators &&
        std::any_of(
               report.indicators->abilities.begin(), report.indicators->abilities.end(),
               [](const FinancialAbility& ability) { return !ability.indicators.empty(); });
}

QString indicatorsTitle(const L10nStrings& l10n, const std::optional<std::string>& indicatorReport)
{
    return uiText(l10n.indicatorsHeader) + joint + uiText(indicatorReport.value_or(std::string()));
}

// One panel for each ability in the data's order, even for one without indicators, which gives a
// panel with no lines; showsIndicators tells whether there is any line at all.
std::vector<IndicatorPanel> indicatorPanels(const FinancialIndicatorsData& data)
{
    std::vector<IndicatorPanel> panels;
    for (const FinancialAbility& ability : data.abilities) {
        IndicatorPanel panel{uiText(FinancialIndicatorCatalog::abilityName(ability.ability)), {}};
        for (const FinancialIndicator& indicator : ability.indicators) {
            // A value that is no number shows the same dash as a missing one.
            const std::string shown = FinancialIndicatorCatalog::display(indicator);
            // The test is made on the displayed text because display decides what counts as a
            // number; it works only while display marks a missing value with
            // FinancialFigures::absent.
            panel.lines.push_back(
                {uiText(FinancialIndicatorCatalog::name(indicator.index_id)),
                 shown == FinancialFigures::absent ? std::nullopt : std::optional<QString>(uiText(shown))});
        }
        panels.push_back(std::move(panel));
    }
    return panels;
}

} // namespace FinancialHealthPresentation

} // namespace vantrel

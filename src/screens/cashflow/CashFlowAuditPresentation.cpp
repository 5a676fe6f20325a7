/*
 * Turns a cash flow audit report and the watch pool's input into the texts, colours and chart data
 * that the screen shows. The functions are free of shared state: each takes the report, company or
 * period it needs together with the strings of the current language, and returns finished values.
 * Pool input goes through readPool, whose counts poolNotice later puts into words. Figures stay
 * optional on their way from a period to a cell, tile or chart step, so a missing one shows as
 * missing and not as zero.
 */
#include "screens/cashflow/CashFlowAuditPresentation.h"

#include "data/AShareSymbol.h"
#include "data/NumberFormat.h"
#include "data/ShanghaiDate.h"
#include "models/CashFlowAuditModel.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/style/SignColor.h"
#include "ui/text/ValueTexts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vantrel {

namespace CashFlowAuditPresentation {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

QString number(double value)
{
    return uiText(NumberFormat::number(value));
}

QString count(std::size_t value)
{
    return QString::number(value);
}

QString caption(const std::string& text)
{
    return uiText(text);
}

// "a / b", the count out of a whole in tiles and cells.
QString outOf(std::size_t part, std::size_t whole)
{
    return count(part) + QStringLiteral(" / ") + count(whole);
}

QString joined(const std::vector<std::string>& texts, const QString& glue)
{
    QStringList parts;
    for (const std::string& text : texts)
        parts << uiText(text);
    return parts.join(glue);
}

// A format of one count, filled.
QString filledCount(const std::string& format, std::size_t number)
{
    return uiText(L10nStrings::fill(format, {static_cast<std::int64_t>(number)}));
}

// Whether the text has a character that shows: not only blanks, controls and format characters
// such as the zero-width space.
bool showsAnything(const QString& text)
{
    // Whole code points are tested, as a character beyond 16 bits would otherwise be seen as two
    // surrogate halves, neither of which is printable.
    const auto codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(),
                       [](char32_t c) { return QChar::isPrint(c) && !QChar::isSpace(c); });
}

QString missingFieldsText(const Company& company, const L10nStrings& l10n)
{
    // The whole is 8 fields for each period: a company with five periods is measured against 40.
    return uiText(L10nStrings::fill(l10n.missingFieldsFormat,
                                    {company.missingFields(), 8 * static_cast<std::int64_t>(company.periods.size())}));
}

// The value only picks the colour, and the text comes ready made. Without a value or a tone
// function the cell has the plain text colour. The tone is a plain function pointer, so a lambda
// passed here cannot capture anything.
Cell cell(std::optional<QString> text, const std::optional<double>& value, Tint (*tone)(double))
{
    return {std::move(text), value && tone ? tone(*value) : Tint(ThemeColor::text)};
}

Tile plainTile(const std::string& label, const std::optional<QString>& value,
               std::optional<QString> tileCaption = std::nullopt)
{
    return {caption(label), value.value_or(missingValueText), ThemeColor::text, std::move(tileCaption)};
}

double fieldPercent(const CashFlowAuditReport::FieldCompleteness& field)
{
    // A field that no period expects gives 0 and avoids a division by zero; 19 of 20 gives 95.
    return field.expected == 0 ? 0.0 : static_cast<double>(field.present) / field.expected * 100;
}

std::optional<double> netProfit(const Period& period)
{
    return period.income ? period.income->net_profit : std::nullopt;
}

std::optional<double> operatingCashFlow(const Period& period)
{
    return period.cashFlow ? period.cashFlow->act_cash_flow_net : std::nullopt;
}

std::optional<double> capex(const Period& period)
{
    return period.cashFlow ? period.cashFlow->pay_fixed_assets_etc_cash : std::nullopt;
}

// Needs both figures: an unreported capex is not taken as zero, which would overstate the result.
// A cash flow of 100 with 30 spent leaves 70.
std::optional<double> freeCashFlow(const Period& period)
{
    const auto ocf = operatingCashFlow(period);
    const auto spent = capex(period);
    return ocf && spent ? std::optional(*ocf - *spent) : std::nullopt;
}

} // namespace

std::optional<QString> multipleText(std::optional<double> ratio)
{
    return ratio ? std::optional(number(*ratio) + QStringLiteral("\u00D7")) : std::nullopt;
}

// Takes a fraction, so 0.125 is formatted as 12.5 and the sign.
std::optional<QString> percentText(std::optional<double> ratio)
{
    return ratio ? std::optional(number(*ratio * 100) + QStringLiteral("%")) : std::nullopt;
}

QString dayText(std::int64_t epochMs)
{
    // Epoch milliseconds can lie beyond what a day can express, so this overload may answer with
    // the missing text, while the one for an Instant formats directly.
    const auto day = ShanghaiDate::dayOfMs(epochMs);
    return day ? uiText(*day) : missingValueText;
}

QString dayText(Instant instant)
{
    return uiText(ShanghaiDate::dayFormatter().format(instant));
}

QString poolTitle(std::size_t poolSize, const L10nStrings& l10n)
{
    return caption(l10n.watchPool) + separator + count(poolSize) + QLatin1Char('/') + count(poolLimit);
}

QString poolText(const std::vector<std::string>& pool)
{
    return joined(pool, QStringLiteral(", "));
}

// Sorts the typed text into accepted codes in typing order, a count of repeats, a count of codes
// past the limit and the words that are no codes. Nothing is dropped without a trace, which lets
// applyNotice account for it all.
PoolInput readPool(const std::string& text)
{
    PoolInput input;
    std::unordered_set<std::string> seen;
    for (std::string& code : AShareSymbol::namedCodes(text))
        if (!seen.insert(code).second)
            ++input.repeats;
        else if (input.codes.size() == poolLimit)
            ++input.beyondLimit;
        else
            input.codes.push_back(std::move(code));
    // \\s of every script: the ideographic space of "600519　000858" separates as a blank does.
    static const QRegularExpression listMarks(QStringLiteral("[\\s,;\u3001\uFF0C\uFF1B\u3002|/]+"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // The text around the codes is split at list punctuation, so a piece such as "abc, def" is
    // reported as two words. Words made only of invisible characters are passed over, as the
    // notice would show nothing for them.
    for (const std::string_view beside : AShareSymbol::textBesideCodes(text))
        for (const QString& word : uiText(std::string(beside)).split(listMarks, Qt::SkipEmptyParts))
            if (showsAnything(word))
                input.notCodes << word;
    return input;
}

namespace {

std::optional<Notice> applyNotice(const PoolInput& input, std::size_t appliedSize, const L10nStrings& l10n)
{
    // Tested first, so input without a single code gets this message alone, whatever else was
    // typed.
    if (input.codes.empty())
        return Notice{caption(l10n.poolNoValidCode), ThemeColor::danger};
    // Input taken over whole needs no notice.
    if (input.repeats == 0 && input.beyondLimit == 0 && input.notCodes.isEmpty())
        return std::nullopt;
    // The sentence starts with the applied size, and a part follows for each kind of loss that
    // occurred. With 2 repeats and nothing else dropped, only the repeats part is added.
    QString text = filledCount(l10n.poolAppliedFormat, appliedSize);
    if (!input.notCodes.isEmpty())
        text += separator +
            uiText(L10nStrings::fill(l10n.poolNotCodesDroppedFormat,
                                     {input.notCodes.join(QStringLiteral(", ")).toStdString()}));
    if (input.repeats > 0)
        text += separator + filledCount(l10n.poolRepeatsDroppedFormat, input.repeats);
    if (input.beyondLimit > 0)
        text += separator + filledCount(l10n.poolBeyondLimitDroppedFormat, input.beyondLimit);
    return Notice{text, ThemeColor::muted};
}

Notice loadNotice(const PoolLoad& load, const L10nStrings& l10n)
{
    // The order of the tests matters: a load that fetched nothing reports the held companies even
    // when it was forced, and a forced load that fetched some does not mention held ones.
    if (load.fetched == 0)
        return {filledCount(l10n.poolAllHeldFormat, load.held), ThemeColor::muted};
    if (load.forced)
        return {filledCount(l10n.poolReloadedFormat, load.fetched), ThemeColor::muted};
    QString text = filledCount(l10n.poolFetchedFormat, load.fetched);
    if (load.held > 0)
        text += separator + filledCount(l10n.poolHeldKeptFormat, load.held);
    return {text, ThemeColor::muted};
}

} // namespace

std::optional<Notice> poolNotice(const PoolAction& action, std::size_t appliedSize, const L10nStrings& l10n)
{
    if (const auto* load = std::get_if<PoolLoad>(&action))
        return loadNotice(*load, l10n);
    // std::get throws when the action holds another alternative, so a new kind of PoolAction needs
    // its own branch before this line.
    return applyNotice(std::get<PoolInput>(action), appliedSize, l10n);
}

QString sortKeyCaption(CashFlowAuditSortKey key, const L10nStrings& l10n)
{
    // There is no default case, so a compiler can warn about a sort key added without a caption;
    // such a key would get an empty text.
    switch (key) {
    case CashFlowAuditSortKey::cashConversion:
        return caption(l10n.cashConversion);
    case CashFlowAuditSortKey::fcfMargin:
        return caption(l10n.fcfMargin);
    case CashFlowAuditSortKey::accrualRatio:
        return caption(l10n.accrualRatio);
    case CashFlowAuditSortKey::receivablePressure:
        return caption(l10n.receivablePressure);
    case CashFlowAuditSortKey::netCashRatio:
        return caption(l10n.netCashRatio);
    case CashFlowAuditSortKey::averageCashConversion:
        return caption(l10n.fiveYearAverage);
    }
    return {};
}

Instant dayCutOff(Instant previous, const std::string& day)
{
    // Text that is no day leaves the earlier cut-off in force. A readable day goes through
    // endOfDay, so the cut-off is not the day's first instant.
    const auto start = ShanghaiDate::date(day);
    return start ? CashFlowAuditModel::endOfDay(*start) : previous;
}

QString dataTime(const CashFlowAuditReport& report, const L10nStrings& l10n)
{
    // Joins three parts: the latest period labels, the cut-off day and the day the report was
    // generated. The last goes through a format string, so its word order can differ by language.
    return caption(l10n.periodsLoaded) + QLatin1Char(' ') + joined(report.latestPeriodLabels(), QStringLiteral(" / ")) +
        separator + caption(l10n.asOfLabel) + QLatin1Char(' ') + dayText(report.asOf) + separator +
        uiText(L10nStrings::fill(l10n.generatedAtFormat, {dayText(report.generatedAt).toStdString()}));
}

QStringList endpoints()
{
    // Fixed text for display: no request is made from these strings, so a change to the requests
    // has to be repeated here by hand.
    return {
        QStringLiteral("GET /api/meta/tickers/search?q=\u2026(逐只取名称)"),
        QStringLiteral("GET /api/a-share/financials/income-statements?thscode=\u2026&period=annual&limit=5(单只)"),
        QStringLiteral("GET /api/a-share/financials/balance-sheets?thscode=\u2026&period=annual&limit=5(单只)"),
        QStringLiteral("GET /api/a-share/financials/cash-flow-statements?thscode=\u2026&period=annual&limit=5(单只)"),
    };
}

std::vector<Tile> kpiTiles(const CashFlowAuditReport& report, const L10nStrings& l10n)
{
    const std::size_t failed = report.failed().size();
    const double completeness = report.overallCompleteness();
    // The first tile sets loaded companies against all of them and has a caption only when some
    // failed. Completeness is a fraction here, so 0.95 is the 95 % from which the tile turns to
    // the success colour.
    return {
        {caption(l10n.watchPool), outOf(report.loaded().size(), report.companies.size()), ThemeColor::text,
         failed > 0 ? std::optional(caption(l10n.fetchFailed) + QLatin1Char(' ') + count(failed)) : std::nullopt},
        {caption(l10n.periodsLoaded), QString::number(report.totalPeriods()), ThemeColor::text,
         joined(report.latestPeriodLabels(), QStringLiteral(" / "))},
        {caption(l10n.completeness), number(completeness * 100) + QStringLiteral("%"),
         completeness >= 0.95 ? ThemeColor::success : ThemeColor::accentStrong, caption(l10n.fieldAuditHint)},
        {caption(l10n.asOfLabel), dayText(report.asOf), ThemeColor::text, caption(l10n.asOfHint)},
    };
}

QStringList headerCaptions(const L10nStrings& l10n)
{
    // The order is a contract with screeningLine: after the stock and its latest period, the eight
    // captions stand in the order of the line's cells. A column moved in one place must move in
    // the other.
    return {caption(l10n.stock),        caption(l10n.latestPeriod),    caption(l10n.cashConversion),
            caption(l10n.fcfMargin),    caption(l10n.accrualRatio),    caption(l10n.receivablePressure),
            caption(l10n.netCashRatio), caption(l10n.fiveYearAverage), caption(l10n.cashCoveredYears),
            caption(l10n.completeness)};
}

ScreeningLine screeningLine(const Company& company, bool isSelected, const L10nStrings& l10n)
{
    ScreeningLine line{.thscode = company.thscode,
                       .name = uiName(company.name),
                       .code = uiText(company.thscode),
                       .isSelected = isSelected};
    // A failed company has only its identity and the failure text; the period label and the cells
    // stay as they were initialized, so the failure must be looked at first.
    if (company.error) {
        line.failure = caption(l10n.fetchFailed) + QLatin1Char(':') + uiText(*company.error);
        return line;
    }
    const Period* latest = latestPeriod(&company);
    line.periodLabel = latest ? uiText(latest->label) : missingValueText;
    // A company without periods falls back to default metrics, and so keeps its row with the same
    // number of cells as the others.
    const CashFlowMetrics metrics = latest ? latest->metrics : CashFlowMetrics{};
    // Both bounds belong to the better side: 1 is already up and 0.5 is still plain, while 0.49 is
    // down.
    const auto conversionTone = [](double value) -> Tint {
        if (value >= 1)
            return ThemeColor::up;
        if (value < 0.5)
            return ThemeColor::down;
        return ThemeColor::text;
    };
    // The sense is reversed against the other ratios: positive accruals are profit not backed by
    // cash and take the down colour. Zero takes the up colour.
    const auto accrualTone = [](double value) -> Tint { return value > 0 ? ThemeColor::down : ThemeColor::up; };
    const auto average = company.averageCashConversion();
    const int missing = company.missingFields();
    // Must follow the order of headerCaptions. The average and the covered years span the
    // company's periods, while the ratios before them are those of the latest one.
    line.cells = {
        cell(multipleText(metrics.cashConversion), metrics.cashConversion, conversionTone),
        {percentText(metrics.fcfMargin), signColor(metrics.fcfMargin)},
        cell(percentText(metrics.accrualRatio), metrics.accrualRatio, accrualTone),
        cell(percentText(metrics.receivablePressure), metrics.receivablePressure, nullptr),
        {percentText(metrics.netCashRatio), signColor(metrics.netCashRatio)},
        cell(multipleText(average), average, nullptr),
        {outOf(static_cast<std::size_t>(company.yearsCashCovered()),
               static_cast<std::size_t>(company.yearsComparable())),
         ThemeColor::text},
        {missingFieldsText(company, l10n), missing > 0 ? ThemeColor::accentStrong : ThemeColor::muted},
    };
    return line;
}

std::vector<ScreeningLine> screeningLines(const CashFlowAuditReport& report, CashFlowAuditSortKey key,
                                          const Company* selected, const L10nStrings& l10n)
{
    std::vector<ScreeningLine> lines;
    // The selected row is found by its code and not by its address, so `selected` may point to a
    // company of another report object.
    for (const Company* company : report.sorted(key))
        lines.push_back(screeningLine(*company, selected && selected->thscode == company->thscode, l10n));
    return lines;
}

std::vector<BarItem> fieldBars(const CashFlowAuditReport& report)
{
    std::vector<BarItem> bars;
    for (const auto& field : report.fields) {
        // The bound just below 1 leaves room for rounding, yet with 40 expected values a single
        // gap gives 0.975 and fails. A field that is expected nowhere does not count as complete.
        const bool complete = field.expected != 0 && static_cast<double>(field.present) / field.expected >= 0.999;
        bars.emplace_back(uiText(field.field) + separator + uiText(field.statement), fieldPercent(field),
                          Tint(complete ? ThemeColor::success : ThemeColor::accentStrong));
    }
    return bars;
}

QString fieldBarLabel(const std::vector<CashFlowAuditReport::FieldCompleteness>& fields, double value)
{
    // Only the bar's value arrives here, so the field is found again by computing its percentage
    // anew. The tolerance absorbs rounding, and the first match supplies the counts. A value that
    // belongs to no field is shown as a percentage.
    for (const auto& field : fields)
        if (std::abs(fieldPercent(field) - value) < 1e-9)
            return QString::number(field.present) + QLatin1Char('/') + QString::number(field.expected);
    return number(value) + QStringLiteral("%");
}

CompanyAuditLine companyAuditLine(const Company& company, const L10nStrings& l10n)
{
    CompanyAuditLine line{.name = uiName(company.name)};
    // With an error the line ends here, its period, gap and report day texts left unset.
    if (company.error) {
        line.error = uiText(*company.error);
        return line;
    }
    line.periods = count(company.periods.size()) + QLatin1Char(' ') + caption(l10n.periodsLoaded);
    line.missing = missingFieldsText(company, l10n);
    line.missingColor = company.missingFields() == 0 ? ThemeColor::success : ThemeColor::accentStrong;
    const Period* latest = latestPeriod(&company);
    // Two things can be absent, the period itself and its report date, and both show the same
    // missing text.
    line.reportDay = latest && latest->reportDateMs ? dayText(*latest->reportDateMs) : missingValueText;
    return line;
}

const Period* latestPeriod(const Company* company)
{
    // Takes the last period as the latest, so the periods must be in ascending order. The pointer
    // leads into the company's own list and is valid only as long as that list is unchanged. Null
    // stands for no company as well as for no periods.
    return company && !company->periods.empty() ? &company->periods.back() : nullptr;
}

QString bridgeTitle(const Company* company, const L10nStrings& l10n)
{
    if (!company)
        return caption(l10n.profitCashBridge);
    const Period* latest = latestPeriod(company);
    return caption(l10n.profitCashBridge) + separator + uiName(company->name) + QLatin1Char(' ') +
        (latest ? uiText(latest->label) : QString());
}

QString bridgeSubtitle(const Period* period, const L10nStrings& l10n)
{
    // The legend explains the short names on the chart's steps, so it is shown even when there is
    // no period or report date to put before it.
    const QString legend = caption(l10n.bridgeAccrualsShort) + QStringLiteral(" = ") + caption(l10n.bridgeAccruals) +
        separator + caption(l10n.bridgeCapexShort) + QStringLiteral(" = ") + caption(l10n.bridgeCapex);
    if (!period || !period->reportDateMs)
        return legend;
    return caption(l10n.reportDate) + QLatin1Char(' ') + dayText(*period->reportDateMs) + separator + legend;
}

std::vector<WaterfallChart::Step> bridgeSteps(const Period& period, const L10nStrings& l10n)
{
    using Kind = WaterfallChart::Step::Kind;
    const auto profit = netProfit(period);
    const auto ocf = operatingCashFlow(period);
    const auto spent = capex(period);
    // Totals and the changes between them alternate: profit 100, operating cash flow 80 and capex
    // 30 give 100, −20, 80, −30 and 50. A missing figure empties its own step and those computed
    // from it; without capex the last two are empty while the first three stand.
    return {
        {caption(l10n.bridgeNetProfit), profit, Kind::total},
        // The step is the accruals' negation, named so: net profit and it make the operating cash flow.
        {QStringLiteral("\u2212") + caption(l10n.bridgeAccrualsShort),
         profit && ocf ? std::optional(-(*profit - *ocf)) : std::nullopt, Kind::delta},
        {caption(l10n.bridgeOCF), ocf, Kind::total},
        {caption(l10n.bridgeCapexShort), spent ? std::optional(-*spent) : std::nullopt, Kind::delta},
        {caption(l10n.bridgeFCF), freeCashFlow(period), Kind::total},
    };
}

std::vector<Tile> bridgeTiles(const Period& period, const L10nStrings& l10n)
{
    return {
        plainTile(l10n.cashConversion, multipleText(period.metrics.cashConversion)),
        plainTile(l10n.fcfMargin, percentText(period.metrics.fcfMargin)),
        plainTile(l10n.accrualRatio, percentText(period.metrics.accrualRatio)),
    };
}

QString evidenceTitle(const Company* company, const L10nStrings& l10n)
{
    return company ? caption(l10n.cashEvidence) + separator + uiName(company->name) : caption(l10n.cashEvidence);
}

std::vector<PeriodBarChart::Series> evidenceSeries(const L10nStrings& l10n)
{
    // The order must match the three values that evidencePoints puts into each point, as they
    // carry no names of their own.
    return {
        {caption(l10n.bridgeNetProfit), ThemeColor::accent},
        {caption(l10n.bridgeOCF), ThemeColor::up},
        {caption(l10n.bridgeFCF), ThemeColor::muted},
    };
}

std::vector<PeriodBarChart::Point> evidencePoints(const Company& company)
{
    // Each period gives a point even when figures are missing: an empty value holds its place, so
    // the later ones do not slide into another series.
    std::vector<PeriodBarChart::Point> points;
    for (const Period& period : company.periods)
        points.push_back({period.periodEndMs,
                          uiText(period.label),
                          {netProfit(period), operatingCashFlow(period), freeCashFlow(period)}});
    return points;
}

std::vector<Tile> evidenceTiles(const Company& company, const L10nStrings& l10n)
{
    const Period* latest = latestPeriod(&company);
    const CashFlowMetrics metrics = latest ? latest->metrics : CashFlowMetrics{};
    // Two spans stand side by side: the average and the covered years come from the whole company,
    // the other two ratios from its latest period alone. The first tile's caption names the ratio
    // that is averaged.
    return {
        plainTile(l10n.fiveYearAverage, multipleText(company.averageCashConversion()), caption(l10n.cashConversion)),
        plainTile(l10n.cashCoveredYears,
                  outOf(static_cast<std::size_t>(company.yearsCashCovered()),
                        static_cast<std::size_t>(company.yearsComparable()))),
        plainTile(l10n.netCashRatio, percentText(metrics.netCashRatio)),
        plainTile(l10n.receivablePressure, percentText(metrics.receivablePressure)),
    };
}

} // namespace CashFlowAuditPresentation

} // namespace vantrel

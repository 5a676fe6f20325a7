#pragma once

#include "analyzers/CashFlowAuditReport.h"
#include "models/L10nStrings.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/PeriodBarChart.h"
#include "ui/charts/WaterfallChart.h"
#include "ui/controls/KPITileValues.h"
#include "ui/style/Theme.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel {

// What the cash-flow audit screen shows of the model and its report, apart from the widgets that lay
// it out.
namespace CashFlowAuditPresentation {

using Company = CashFlowAuditReport::Company;
using Period = CashFlowAuditReport::Period;
using Tile = KPITileValues;
using Instant = std::chrono::system_clock::time_point;

// The pool limit shown beside the pool's size.
inline constexpr std::size_t poolLimit = 20;

// A ratio as a multiple ("1.5×"), and a ratio as a per-cent ("12.34%"); none for a missing ratio.
std::optional<QString> multipleText(std::optional<double> ratio);
std::optional<QString> percentText(std::optional<double> ratio);
// The Shanghai day of epoch milliseconds, "yyyy-MM-dd"; "—" for a time no calendar can show.
QString dayText(std::int64_t epochMs);
QString dayText(Instant instant);

// ---- Page and header

// "观察池 · 12/20": the applied pool's size against the limit.
QString poolTitle(std::size_t poolSize, const L10nStrings& l10n);
// The pool as the editor shows it: codes joined by ", ".
QString poolText(const std::vector<std::string>& pool);

// What Apply makes of the pool field's text: the codes it names, each once, in order, at most 20,
// with how many it named again, how many distinct ones came after the twentieth, and the words
// between them that name no code (split at blanks of any script and list marks: "abc" of
// "600519, abc"; a word with nothing to see, such as a zero-width space, is none).
struct PoolInput {
    std::vector<std::string> codes{};
    std::size_t repeats = 0;
    std::size_t beyondLimit = 0;
    QStringList notCodes{};
    bool operator==(const PoolInput&) const = default;
};
PoolInput readPool(const std::string& text);

// A load of the pool that a press started: how many codes it fetches and how many it took as held;
// forced for the header's reload, which fetches them all.
struct PoolLoad {
    std::size_t fetched = 0;
    std::size_t held = 0;
    bool forced = false;
    bool operator==(const PoolLoad&) const = default;
};
// The last action on the pool: an Apply of a text, or a load.
using PoolAction = std::variant<PoolInput, PoolLoad>;

struct Notice {
    QString text;
    Tint color{};
    bool operator==(const Notice&) const = default;
};
// The line under the pool field after an action on the pool. After Apply: why a text without any
// code left the pool as it was, or how many codes the applied pool (of `appliedSize`, as stored)
// holds and what was dropped; none when every code was taken. After a load: what it fetched, or
// that it fetched nothing because every code was held already.
std::optional<Notice> poolNotice(const PoolAction& action, std::size_t appliedSize, const L10nStrings& l10n);
// The caption of a sort key's picker segment.
QString sortKeyCaption(CashFlowAuditSortKey key, const L10nStrings& l10n);
// The cut-off of the Shanghai day `day` ("yyyy-MM-dd"): its last millisecond; the previous cut-off
// when `day` names no day.
Instant dayCutOff(Instant previous, const std::string& day);

// The provenance card's data time: latest periods, cut-off day and generation day.
QString dataTime(const CashFlowAuditReport& report, const L10nStrings& l10n);
// The requests a load makes, as the provenance card lists them.
QStringList endpoints();

// The four key figures: audited companies, periods, completeness, cut-off.
std::vector<Tile> kpiTiles(const CashFlowAuditReport& report, const L10nStrings& l10n);

// ---- Screening table

// The column captions, company to completeness.
QStringList headerCaptions(const L10nStrings& l10n);

struct Cell {
    std::optional<QString> text{}; // none: the dash in the disabled colour
    Tint color{};
    bool operator==(const Cell&) const = default;
};

// One company line of the table.
struct ScreeningLine {
    std::string thscode{};
    QString name{};
    QString code{};
    bool isSelected = false;
    std::optional<QString> failure{}; // "取数失败:" and the error, instead of the label and the cells
    QString periodLabel{};
    std::vector<Cell> cells{}; // eight, under header captions 3 to 10
    bool operator==(const ScreeningLine&) const = default;
};

ScreeningLine screeningLine(const Company& company, bool isSelected, const L10nStrings& l10n);
// The table's lines in the key's order; the line of the selected company (if any) marked.
std::vector<ScreeningLine> screeningLines(const CashFlowAuditReport& report, CashFlowAuditSortKey key,
                                          const Company* selected, const L10nStrings& l10n);

// ---- Field completeness

std::vector<BarItem> fieldBars(const CashFlowAuditReport& report);
// The counts ("37/40") of the field whose bar has the value; a per-cent text for any other value.
QString fieldBarLabel(const std::vector<CashFlowAuditReport::FieldCompleteness>& fields, double value);

struct CompanyAuditLine {
    QString name{};
    std::optional<QString> error{}; // a failed company shows only this
    QString periods{};
    QString missing{};
    Tint missingColor{};
    QString reportDay{}; // of its latest period; "—" when it has none
    bool operator==(const CompanyAuditLine&) const = default;
};

CompanyAuditLine companyAuditLine(const Company& company, const L10nStrings& l10n);

// ---- Bridge and evidence cards of the selected company

// The company's latest period; null without a company or periods.
const Period* latestPeriod(const Company* company);

QString bridgeTitle(const Company* company, const L10nStrings& l10n);
QString bridgeSubtitle(const Period* period, const L10nStrings& l10n);
// Net profit, the negated accruals ("−应计项"), operating cash flow, capex and free cash flow, always
// all five.
std::vector<WaterfallChart::Step> bridgeSteps(const Period& period, const L10nStrings& l10n);
std::vector<Tile> bridgeTiles(const Period& period, const L10nStrings& l10n);

QString evidenceTitle(const Company* company, const L10nStrings& l10n);
std::vector<PeriodBarChart::Series> evidenceSeries(const L10nStrings& l10n);
// One point per period, oldest first: net profit, operating cash flow, free cash flow.
std::vector<PeriodBarChart::Point> evidencePoints(const Company& company);
std::vector<Tile> evidenceTiles(const Company& company, const L10nStrings& l10n);

} // namespace CashFlowAuditPresentation

} // namespace vantrel

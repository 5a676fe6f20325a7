#include "screens/limitup/LimitUpPulseView.h"

#include "app/ScreenRegistry.h"
#include "models/AppViewModel.h"
#include "models/LimitUpPulseModel.h"
#include "screens/limitup/LimitUpPulsePresentation.h"
#include "ui/AdaptiveGrid.h"
#include "ui/Chip.h"
#include "ui/CollapsibleList.h"
#include "ui/DateNavigator.h"
#include "ui/FittedText.h"
#include "ui/Glyphs.h"
#include "ui/KPITile.h"
#include "ui/ModelLink.h"
#include "ui/ModuleHeader.h"
#include "ui/ModuleStatusBar.h"
#include "ui/ReportBar.h"
#include "ui/RoundedPanel.h"
#include "ui/ScreenWidgets.h"
#include "ui/SectionCard.h"
#include "ui/SmallButton.h"
#include "ui/TextStyles.h"
#include "ui/ThemedLabel.h"
#include "ui/UiText.h"
#include "ui/ValueTexts.h"
#include "ui/charts/BarCharts.h"
#include "ui/charts/LineCharts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vantrel {

namespace P = LimitUpPulsePresentation;

using namespace ScreenWidgets;

namespace {

constexpr int pageSpacing = 16;
constexpr int maximumPageWidth = 1100;

// The score ring: a track circle and, over it, the arc of the score from twelve o'clock clockwise.
class ScoreRing : public QWidget {
public:
    ScoreRing(double fraction, Tint color, QWidget* parent) : QWidget(parent), fraction_(fraction), color_(color)
    {
        setFixedSize(96, 96);
    }
    double fraction() const { return fraction_; }
    Tint color() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 8-point stroke is drawn inside the frame so that nothing is clipped by the widget.
        const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
        painter.setPen(QPen(Theme::color(ThemeColor::border), 8));
        painter.drawEllipse(circle);
        if (fraction_ <= 0)
            return;
        QPen arc(Theme::color(color_), 8);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::min(fraction_, 1.0) * 360 * 16));
    }

private:
    double fraction_;
    Tint color_;
};

} // namespace

LimitUpPulseView::LimitUpPulseView(AppViewModel& viewModel, LimitUpPulseModel& model, QWidget* parent)
    : ScreenPage(parent), viewModel_(viewModel), model_(model)
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    page_ = scrollingPage(this, maximumPageWidth, pageSpacing);

    navigator_ = new DateNavigator(
        uiText(model_.displayDate()), DateNavigator::texts(l10n), [this] { model_.stepDay(-1); },
        [this] { model_.stepDay(1); }, [this] { model_.load(shanghaiToday(clock_)); });
    reload_ = new SmallButton(QStringLiteral("arrow.clockwise"));
    connect(reload_, &QAbstractButton::clicked, this, [this] { model_.load(); });
    header_ = ScreenWidgets::header(page_, viewModel_, AgentModule::limitUpPulse, {navigator_, reload_});

    status_ = ScreenWidgets::statusBar(page_, model_, l10n);

    reportBar_ = ScreenWidgets::reportBar(page_, l10n);
    ScreenWidgets::endPage(page_);

    followScreen(this, model_, viewModel_, [this] { redraw(); });
}

void LimitUpPulseView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!model_.report() && !model_.isLoading())
        model_.load();
}

void LimitUpPulseView::redraw()
{
    const L10nStrings& l10n = viewModel_.interfaceTexts();
    const AppLanguage language = viewModel_.settings().language;
    navigator_->setDate(uiText(model_.displayDate()));
    if (shownLanguage_ != language) {
        navigator_->retranslate(DateNavigator::texts(l10n));
        reload_->setToolTip(uiText(l10n.refresh));
        status_->retranslate(ModuleStatusBar::loadingText(l10n));
        reportBar_->retranslate(ReportBar::texts(l10n));
    }
    const auto& report = model_.report();
    if (report != shownReport_ || language != shownLanguage_) {
        if (report)
            rebuildBlock(*report, l10n);
        else if (block_) {
            delete block_;
            block_ = nullptr;
        }
        shownReport_ = report;
    }
    shownLanguage_ = language;
    reportBar_->setVisible(report.has_value());
    reportBar_->setReport(report ? std::optional<QString>(uiText(report->promptText())) : std::nullopt);
}

void LimitUpPulseView::rebuildBlock(const LimitUpPulseReport& report, const L10nStrings& l10n)
{
    if (block_) {
        limitUpExpanded_ = limitUpList_->isExpanded();
        limitBreakExpanded_ = limitBreakList_->isExpanded();
        limitDownExpanded_ = limitDownList_->isExpanded();
        delete block_;
    }
    block_ = new QWidget;
    auto* layout = new QVBoxLayout(block_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(pageSpacing);
    layout->addWidget(scoreRow(report, l10n));
    layout->addWidget(kpiGrid(report, l10n));
    layout->addWidget(distributionsRow(report, l10n));
    layout->addWidget(ladderCard(report, l10n));
    layout->addWidget(pair(themeCard(report, l10n), leadersCard(report, l10n)));
    layout->addWidget(poolsCard(l10n));
    page_->insertWidget(page_->indexOf(reportBar_), block_);
    block_->show(); // at once, not when the layout's queued show comes round
}

QWidget* LimitUpPulseView::scoreRow(const LimitUpPulseReport& report, const L10nStrings& l10n) const
{
    const P::ScoreRow row = P::scoreRow(report, l10n);
    auto* panel = new RoundedPanel(ThemeColor::surface, std::nullopt, 8);
    panel->setObjectName(QStringLiteral("scoreRow"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    auto* ring = new ScoreRing(row.arcFraction, row.ringColor, panel);
    auto* centre = new QVBoxLayout(ring);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    centre->addStretch(1);
    centre->addWidget(label(row.scoreText, TextStyle::title, ThemeColor::text, QFont::Bold, Digits::tabular), 0,
                      Qt::AlignHCenter);
    centre->addWidget(label(row.regimeText, TextStyle::caption, ThemeColor::muted), 0, Qt::AlignHCenter);
    centre->addStretch(1);
    layout->addWidget(ring, 0, Qt::AlignVCenter);

    auto* column = new QWidget;
    auto* text = new QVBoxLayout(column);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(6);
    text->addWidget(label(row.caption, TextStyle::caption, ThemeColor::muted));
    auto* stats = new QHBoxLayout;
    stats->setSpacing(14);
    for (const P::Stat& stat : row.stats) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(label(stat.title, TextStyle::caption2, ThemeColor::muted));
        cell->addWidget(label(stat.value, TextStyle::title3, stat.color, QFont::DemiBold, Digits::tabular));
        stats->addLayout(cell);
    }
    text->addLayout(stats);
    layout->addWidget(column, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return panel;
}

QWidget* LimitUpPulseView::kpiGrid(const LimitUpPulseReport& report, const L10nStrings& l10n) const
{
    std::vector<QWidget*> tiles;
    for (const P::Tile& tile : P::kpiTiles(report, l10n))
        tiles.push_back(new KPITile(tile.label, tile.value, tile.color, tile.caption));
    // As wide as the page's widest content, the usual case, until the first resize says otherwise.
    auto* grid = new AdaptiveGrid(std::move(tiles), 150, 10, maximumPageWidth - 48);
    grid->setObjectName(QStringLiteral("kpiGrid"));
    return grid;
}

QWidget* LimitUpPulseView::distributionsRow(const LimitUpPulseReport& report, const L10nStrings& l10n) const
{
    return pair(card(uiText(l10n.boardDistribution), new VerticalBars(P::boardItems(report, l10n), ThemeColor::accent, 130)),
                card(uiText(l10n.timeDistribution), new VerticalBars(P::timingItems(report), ThemeColor::accent, 130)));
}

QWidget* LimitUpPulseView::ladderCard(const LimitUpPulseReport& report, const L10nStrings& l10n) const
{
    auto* result = new SectionCard(uiText(l10n.ladderTrend));
    result->setObjectName(QStringLiteral("ladderCard"));
    if (report.ladder.empty()) {
        result->body()->addWidget(label(uiText(l10n.noData), TextStyle::caption, ThemeColor::muted));
        return result;
    }
    const P::LadderSeries series = P::ladderSeries(report);
    const AppLanguage language = viewModel_.settings().language;
    const auto chart = [](const std::string& caption, std::vector<LinePoint> points, Tint color,
                          std::function<QString(double)> yLabel) {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        layout->addWidget(label(uiText(caption), TextStyle::caption, ThemeColor::muted));
        layout->addWidget(new LineSeries(std::move(points), color, 100, std::move(yLabel)));
        return column;
    };
    result->body()->addWidget(hstack(
        {chart(l10n.ladderHeight, series.height, ThemeColor::up,
               [language](double v) { return P::boardAxisLabel(v, L10nStrings::forLanguage(language)); }),
         chart(l10n.ladderCount, series.count, ThemeColor::accent, {}),
         chart(l10n.promotionRate, series.rate, ThemeColor::accentStrong, P::percentAxisLabel)},
        rowSpacing, Qt::AlignTop, false));
    if (const auto day = P::matrixDay(model_.ladder()))
        result->body()->addWidget(ladderMatrix(*day, l10n));
    return result;
}

QWidget* LimitUpPulseView::ladderMatrix(const LadderDay& day, const L10nStrings& l10n) const
{
    auto* matrix = new QWidget;
    matrix->setObjectName(QStringLiteral("ladderMatrix"));
    auto* row = new QHBoxLayout(matrix);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(8);
    for (const LadderTier& tier : day.boards.tiers()) {
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        column->addWidget(label(P::tierLabel(tier.boards, l10n), TextStyle::caption, ThemeColor::muted, QFont::DemiBold));
        for (const LadderStock& stock : tier.stocks) {
            auto* entry = new QHBoxLayout;
            entry->setSpacing(3);
            entry->addWidget(line(uiText(stock.name), TextStyle::caption, ThemeColor::text), 0, Qt::AlignVCenter);
            if (stock.seal_nextday)
                entry->addWidget(*stock.seal_nextday ? new GlyphView(QStringLiteral("arrow.up.circle.fill"), ThemeColor::up, 9)
                                                     : new GlyphView(QStringLiteral("xmark.circle"), ThemeColor::down, 9),
                                 0, Qt::AlignVCenter);
            entry->addStretch(1);
            column->addLayout(entry);
        }
        if (tier.stocks.empty())
            column->addWidget(label(QStringLiteral("\u2014"), TextStyle::caption, ThemeColor::disabled));
        column->addStretch(1);
        row->addLayout(column, 1);
    }
    return matrix;
}

QWidget* LimitUpPulseView::themeCard(const LimitUpPulseReport& report, const L10nStrings& l10n) const
{
    using Cluster = LimitUpPulseReport::ThemeCluster;
    const auto row = [&l10n](const Cluster& cluster) -> QWidget* {
        auto* name = line(uiText(cluster.name), TextStyle::callout, ThemeColor::text, 120);
        name->setFont(TextStyles::font(TextStyle::callout, QFont::Medium));
        return hstack({name,
                       new Chip(QString::number(cluster.stocks.size()), Tint(ThemeColor::up, 0.15), ThemeColor::up),
                       new Chip(P::boardsText(cluster.maxBoards(), l10n), ThemeColor::accentSoft, ThemeColor::text),
                       line(P::themeMembers(cluster), TextStyle::caption, ThemeColor::muted)},
                      8, Qt::AlignTop, true);
    };
    auto* result = card(uiText(l10n.themeClusters), list<Cluster>(report.themes, row, 10, l10n, false));
    result->setObjectName(QStringLiteral("themeCard"));
    return result;
}

QWidget* LimitUpPulseView::leadersCard(const LimitUpPulseReport& report, const L10nStrings& l10n) const
{
    const auto row = [&l10n](const LimitUpItem& item) -> QWidget* {
        return hstack({line(uiText(item.name), TextStyle::callout, ThemeColor::text, 80),
                       new Chip(P::leaderChip(item, l10n), Tint(ThemeColor::up, 0.15), ThemeColor::up),
                       line(uiText(item.limit_up_time.value_or("")), TextStyle::caption, ThemeColor::muted, std::nullopt,
                            Qt::AlignLeft, Digits::tabular),
                       line(P::sealText(item.seal_money), TextStyle::caption, ThemeColor::muted, std::nullopt,
                            Qt::AlignLeft, Digits::tabular),
                       line(uiText(item.limit_up_reason.value_or("")), TextStyle::caption, ThemeColor::muted)},
                      8, Qt::AlignVCenter, true);
    };
    auto* result = card(uiText(l10n.leaders), list<LimitUpItem>(report.leaders, row, 10, l10n, false));
    result->setObjectName(QStringLiteral("leadersCard"));
    return result;
}

QWidget* LimitUpPulseView::poolsCard(const L10nStrings& l10n)
{
    const auto limitUpRow = [](const LimitUpItem& item) -> QWidget* {
        return hstack({line(uiText(item.name), TextStyle::callout, ThemeColor::text, 84),
                       line(uiText(item.continue_day_text.value_or("")), TextStyle::caption, ThemeColor::up, 44),
                       line(uiText(item.limit_up_time.value_or("")), TextStyle::caption, ThemeColor::muted, std::nullopt,
                            Qt::AlignLeft, Digits::tabular),
                       line(P::sealText(item.seal_money), TextStyle::caption, ThemeColor::muted, 60, Qt::AlignRight,
                            Digits::tabular),
                       line(uiText(item.limit_up_reason.value_or("")), TextStyle::caption, ThemeColor::muted)},
                      8, Qt::AlignVCenter, true);
    };
    const auto change = [](std::optional<double> value) {
        auto* text = new ChangeText(value, true);
        text->setFont(TextStyles::font(TextStyle::caption, Digits::tabular));
        return text;
    };
    const auto breakRow = [&l10n, change](const LimitBreakItem& item) -> QWidget* {
        return hstack({line(uiText(item.name), TextStyle::callout, ThemeColor::text, 84), change(item.price_change_ratio_pct),
                       line(P::opensText(item, l10n), TextStyle::caption, ThemeColor::muted)},
                      8, Qt::AlignVCenter, true);
    };
    const auto downRow = [change](const LimitDownItem& item) -> QWidget* {
        return hstack({line(uiText(item.name), TextStyle::callout, ThemeColor::text, 84), change(item.price_change_ratio_pct),
                       line(uiText(item.last_limit_time.value_or("")), TextStyle::caption, ThemeColor::muted,
                            std::nullopt, Qt::AlignLeft, Digits::tabular)},
                      8, Qt::AlignVCenter, true);
    };
    limitUpList_ = list<LimitUpItem>(model_.limitUp(), limitUpRow, 12, l10n, limitUpExpanded_);
    limitBreakList_ = list<LimitBreakItem>(model_.limitBreak(), breakRow, 8, l10n, limitBreakExpanded_);
    limitDownList_ = list<LimitDownItem>(model_.limitDown(), downRow, 8, l10n, limitDownExpanded_);

    auto* limitUp = card(P::poolTitle(l10n.limitUpPool, model_.limitUp().size()), limitUpList_);
    limitUp->setObjectName(QStringLiteral("limitUpPool"));
    auto* limitBreak = card(P::poolTitle(l10n.limitBreakPool, model_.limitBreak().size()), limitBreakList_);
    limitBreak->setObjectName(QStringLiteral("limitBreakPool"));
    auto* limitDown = card(P::poolTitle(l10n.limitDownPool, model_.limitDown().size()), limitDownList_);
    limitDown->setObjectName(QStringLiteral("limitDownPool"));

    auto* right = new QWidget;
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(pageSpacing);
    column->addWidget(limitBreak);
    column->addWidget(limitDown);
    column->addStretch(1);
    return pair(limitUp, right);
}

namespace {

const ScreenRegistration registration(AgentModule::limitUpPulse,
                                      screenOver<LimitUpPulseView>(&AppViewModel::limitUpPulse));

} // namespace

} // namespace vantrel

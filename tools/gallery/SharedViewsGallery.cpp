// Gallery entries of the shared views: theme, glyphs, text styles, chrome, tiles, cards and lists.
#include "Gallery.h"

#include "app/BrandMark.h"
#include "ui/UiText.h"
#include "ui/controls/Chip.h"
#include "ui/controls/CollapsibleList.h"
#include "ui/controls/DateNavigator.h"
#include "ui/controls/KPITile.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ModuleTable.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/style/Glyphs.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace vantrel::gallery {
namespace {

// The object matters only for its constructor, which adds the entry during static initialization.
// The lambda is merely stored at that point; no widget is created until build is called, as Qt
// needs a QApplication before any QWidget exists.
const GalleryRegistration themeColors{
    {"theme-colors", 560, [](const GalleryContext&) {
         auto widget = std::make_unique<QWidget>();
         auto* grid = new QGridLayout(widget.get());
         grid->setContentsMargins(0, 0, 0, 0);
         grid->setHorizontalSpacing(12);
         grid->setVerticalSpacing(8);
         for (std::size_t index = 0; index < themeColorCount; ++index) {
             // The cast relies on the ThemeColor values running from 0 to themeColorCount - 1
             // without gaps.
             const auto color = static_cast<ThemeColor>(index);
             auto* swatch = new RoundedPanel(color, ThemeColor::border, 6);
             swatch->setFixedSize(40, 24);
             auto* name = new ThemedLabel(Theme::name(color), TextStyle::callout, ThemeColor::text);
             // The hex text is computed once, while the entry is built, so it shows what
             // Theme::color returns at that moment. HexArgb puts the alpha first, as in #AARRGGBB,
             // which makes translucent colours recognizable.
             auto* value = new ThemedLabel(Theme::color(color).name(QColor::HexArgb).toUpper(), TextStyle::caption,
                                           ThemeColor::muted);
             TextStyles::apply(value, TextStyle::caption, Digits::tabular);
             // Fills downwards, eight colours to a block, and each block takes three grid columns
             // for swatch, name and value. Index 10 gives r = 2 and c = 3, so its name lands in
             // column 4 and its value in column 5.
             const int r = static_cast<int>(index % 8), c = static_cast<int>(index / 8) * 3;
             grid->addWidget(swatch, r, c);
             grid->addWidget(name, r, c + 1);
             grid->addWidget(value, r, c + 2);
         }
         return widget;
     }}};

const GalleryRegistration glyphs{
    {"glyphs", 640, [](const GalleryContext&) {
         auto widget = std::make_unique<QWidget>();
         auto* grid = new QGridLayout(widget.get());
         grid->setContentsMargins(0, 0, 0, 0);
         grid->setHorizontalSpacing(10);
         grid->setVerticalSpacing(10);
         // The grid is driven by the list of names, so a glyph added there appears here without a
         // change to this entry.
         const QStringList names = Glyphs::names();
         for (qsizetype index = 0; index < names.size(); ++index) {
             auto* cell = new QWidget;
             auto* layout = new QHBoxLayout(cell);
             layout->setContentsMargins(0, 0, 0, 0);
             layout->setSpacing(6);
             // Each glyph is drawn at three sizes side by side; the 26 size takes the accent tint
             // and the two smaller ones the text colour, so one cell covers both tints.
             for (const int size : {12, 16, 26})
                 layout->addWidget(
                     new GlyphView(names[index], size == 26 ? Tint(ThemeColor::accent) : Tint(ThemeColor::text), size));
             auto* label = new ThemedLabel(names[index], TextStyle::caption2, ThemeColor::muted);
             layout->addWidget(label, 1);
             // Fills across, two cells to a row, unlike the colour table: index 5 lands in row 2,
             // column 1.
             grid->addWidget(cell, static_cast<int>(index / 2), static_cast<int>(index % 2));
         }
         return widget;
     }}};

// The sizes 24 and 96 occur with both values of the second argument, so the two variants can be
// compared at equal size. row() aligns the marks at their top edges, not at their centres.
const GalleryRegistration brand{{"brand-mark", 420, [](const GalleryContext&) {
                                     std::vector<QWidget*> marks;
                                     for (const qreal size : {16.0, 24.0, 48.0, 96.0})
                                         marks.push_back(new BrandMark(size, true));
                                     for (const qreal size : {24.0, 96.0})
                                         marks.push_back(new BrandMark(size, false));
                                     return row(marks, 14);
                                 }}};

const GalleryRegistration textStyles{
    {"text-styles", 640,
     [](const GalleryContext& c) {
         // A fixed list rather than a walk over the enum, so a new TextStyle has to be added here
         // to be shown.
         const std::pair<const char*, TextStyle> styles[] = {
             {"caption2", TextStyle::caption2}, {"caption", TextStyle::caption},   {"callout", TextStyle::callout},
             {"body", TextStyle::body},         {"headline", TextStyle::headline}, {"title3", TextStyle::title3},
             {"title2", TextStyle::title2},     {"title", TextStyle::title},
         };
         std::vector<QWidget*> lines;
         for (const auto& [name, style] : styles) {
             auto* label =
                 new ThemedLabel(QStringLiteral("%1 · %2 · 1234567890 +1.23% 1.5亿")
                                     .arg(QString::fromLatin1(name), c.pick("涨停情绪市场脉冲", "Limit-up sentiment")),
                                 style, ThemeColor::text);
             lines.push_back(label);
         }
         // Both figures have eight digits and one point, so with tabular digits they come out
         // equally wide. With proportional digits the ones would usually run narrower than the
         // eights, and the arrows after them would not line up.
         for (const QString& figure : {QStringLiteral("111111.11"), QStringLiteral("888888.88")}) {
             auto* tabular =
                 new ThemedLabel(figure + QStringLiteral("  ← tabular"), TextStyle::title3, ThemeColor::muted);
             TextStyles::apply(tabular, TextStyle::title3, QFont::DemiBold, Digits::tabular);
             lines.push_back(tabular);
         }
         return column(lines, 6);
     }}};

const GalleryRegistration headers{
    {"module-header", 760, [](const GalleryContext& c) {
         std::vector<QWidget*> rows;
         // Captures the context by reference, which is sound because the lambda is used only
         // during this build call. The click handler does nothing, as a picture needs no reaction.
         const auto header = [&c](AgentModule module) {
             return new ModuleHeader(moduleIcon(module), ModuleHeader::texts(module, c.l10n()), [] {});
         };
         // This header is made separately because it alone carries trailing controls, a date
         // navigator and a reload button, in the order they are added.
         auto* pulse = header(AgentModule::limitUpPulse);
         pulse->addTrailing(new DateNavigator(
             QStringLiteral("2024-05-10"), DateNavigator::texts(c.l10n()), [] {}, [] {}, [] {}));
         auto* reload = new SmallButton(QStringLiteral("arrow.clockwise"));
         reload->setToolTip(uiText(c.l10n().refresh));
         pulse->addTrailing(reload);
         rows.push_back(pulse);
         // Starts at 1 because the pulse header is already in rows. This relies on limitUpPulse
         // being element 0 of allAgentModules; with another order it would appear twice and the
         // module at index 0 would be left out.
         for (std::size_t index = 1; index < allAgentModules.size(); ++index)
             rows.push_back(header(allAgentModules[index]));
         return column(rows, 14);
     }}};

const GalleryRegistration statusBars{
    {"module-status-bar", 640,
     [](const GalleryContext& c) {
         const auto texts = ModuleStatusBar::texts(c.l10n());
         // Each status holds a busy flag, an optional progress text and an optional error text.
         // The last case sets the flag together with a long error in Chinese and Latin script, so
         // it shows both how the bar combines the two and how it fits a long text.
         const std::pair<QString, ModuleStatus> states[] = {
             {"loading", {true, std::nullopt, std::nullopt}},
             {"progress", {true, QStringLiteral("拉取板块日K 128/312"), std::nullopt}},
             {"error", {false, std::nullopt, QStringLiteral("HTTP 503:服务暂不可用,请稍后重试")}},
             {"loading over a long error",
              {true, std::nullopt,
               QStringLiteral("接口返回错误 4001:请求过于频繁。已按退避策略重试 4 次仍失败,请检查 API Key "
                              "的额度,或稍后再刷新本模块的数据。"
                              " The service answered with code 4001 (rate limited).")}},
         };
         std::vector<QWidget*> shown;
         for (const auto& [caption, status] : states) {
             auto* bar = new ModuleStatusBar(texts);
             bar->setSpacing(10);
             bar->setStatus(status);
             // labelled() returns a box without a parent; column() below adopts it, and with it
             // the bar inside.
             shown.push_back(labelled(caption, bar));
         }
         return column(shown, 14);
     }}};

// The second navigator passes two callbacks instead of three, and that missing third one is what
// makes the state without a today button. The long date differs by language, so its width is
// exercised in both renderings.
const GalleryRegistration navigators{
    {"date-navigator", 520,
     [](const GalleryContext& c) {
         return column(
             {labelled("with today",
                       new DateNavigator(
                           QStringLiteral("2024-05-10"), DateNavigator::texts(c.l10n()), [] {}, [] {}, [] {})),
              labelled("without today",
                       new DateNavigator(
                           QStringLiteral("05-10"), DateNavigator::texts(c.l10n()), [] {}, [] {})),
              labelled("long date",
                       new DateNavigator(
                           c.pick("2024-05-10 周五", "Fri 2024-05-10"), DateNavigator::texts(c.l10n()), [] {}, [] {},
                           [] {}))});
     }}};

const GalleryRegistration reportBars{
    {"report-bar", 640,
     [](const GalleryContext& c) {
         // This bar never receives a report, so it shows the state before any setReport() call.
         auto* none = new ReportBar(ReportBar::texts(c.l10n()));
         auto* ready = new ReportBar(ReportBar::texts(c.l10n()));
         ready->setReport(QStringLiteral("【涨停情绪市场脉冲】"));
         auto* copied = new ReportBar(ReportBar::texts(c.l10n()));
         // The object name is the only link between this bar and the afterLayout step below, so
         // both strings have to change together.
         copied->setObjectName(QStringLiteral("copied"));
         copied->setReport(QStringLiteral("【涨停情绪市场脉冲】\n情绪分 72"));
         return column({labelled("no report", none), labelled("report", ready), labelled("copied", copied)}, 12);
     },
     [](QWidget& shown) {
         // Runs after layout and goes through the real button, so the bar reaches its copied state
         // by its own click handling. If no bar has that name, the step is skipped silently and
         // the picture shows an ordinary report.
         if (auto* copied = shown.findChild<ReportBar*>(QStringLiteral("copied")))
             copied->copyButton()->click();
     }}};

const GalleryRegistration tiles{
    {"tiles-and-texts", 720, [](const GalleryContext& c) {
         // Tiles sit on section cards, whose surface sets off their background fill.
         auto* grid = new SectionCard(c.pick("核心指标", "Key figures"));
         // Created without a parent because addLayout() hands it to the layout of the card's body,
         // which then owns it.
         auto* layout = new QGridLayout;
         grid->body()->addLayout(layout);
         layout->setSpacing(10);
         layout->addWidget(new KPITile(c.pick("涨停家数", "Limit-ups"), QStringLiteral("86"), ThemeColor::up,
                                       c.pick("较昨日 +12", "+12 vs yesterday")),
                           0, 0);
         layout->addWidget(new KPITile(c.pick("跌停家数", "Limit-downs"), QStringLiteral("7"), ThemeColor::down), 0, 1);
         layout->addWidget(new KPITile(c.pick("封板率", "Seal rate"), QStringLiteral("81.5%"), ThemeColor::text,
                                       c.pick("炸板 19 家", "19 broken")),
                           0, 2);
         auto* narrow = new KPITile(c.pick("两市成交额", "Turnover"), QStringLiteral("12345.67亿"), ThemeColor::accent,
                                    c.pick("中位涨跌 -0.35%", "Median change -0.35%"));
         // The fixed width forces the longest figure of the row and its subtitle into a tight
         // tile, while the other three share the remaining width.
         narrow->setFixedWidth(96);
         layout->addWidget(narrow, 0, 3);

         // row() returns a unique_ptr, and release() gives up that ownership so column() can adopt
         // the raw pointer. Using get() instead would destroy the row and its chips at the end of
         // this statement and leave a dangling pointer.
         auto* chips = row({new Chip(QStringLiteral("5连板"), Tint(ThemeColor::up, 0.15), ThemeColor::up),
                            new Chip(QStringLiteral("人工智能"), ThemeColor::accentSoft, ThemeColor::accentStrong),
                            new Chip(QStringLiteral("跌停"), Tint(ThemeColor::down, 0.15), ThemeColor::down),
                            new Chip(QStringLiteral("83"), ThemeColor::elevated, ThemeColor::text)},
                           6)
                           .release();

         auto* values = new QWidget;
         auto* valueGrid = new QGridLayout(values);
         valueGrid->setContentsMargins(0, 0, 0, 0);
         valueGrid->setHorizontalSpacing(18);
         valueGrid->setVerticalSpacing(4);
         // Takes the value as a plain QWidget so one helper serves ChangeText, MoneyText and
         // ValueText, and gives them all the same callout font.
         const auto add = [valueGrid](int r, const QString& caption, QWidget* value) {
             valueGrid->addWidget(new ThemedLabel(caption, TextStyle::caption, ThemeColor::muted), r, 0);
             value->setFont(TextStyles::font(TextStyle::callout));
             valueGrid->addWidget(value, r, 1);
         };
         // The cases cover both settings of the flag, a negative, a zero and a missing value given
         // as nullopt. Rows 5 and 6 format the same amount, -56789, and differ only in the flag,
         // so they show its effect directly.
         add(0, "ChangeText 0.0123", new ChangeText(0.0123, false));
         add(1, "ChangeText -2 %", new ChangeText(-2, true));
         add(2, "ChangeText 0", new ChangeText(0, true));
         add(3, "ChangeText —", new ChangeText(std::nullopt, true));
         add(4, "MoneyText +1.5e8", new MoneyText(1.5e8, true));
         add(5, "MoneyText -56789", new MoneyText(-56789, true));
         add(6, "MoneyText unsigned", new MoneyText(-56789, false));
         add(7, "ValueText —", new ValueText(std::nullopt, ThemeColor::up));
         // Column 2 holds no widget; its stretch absorbs the spare width and keeps each value
         // close to its caption.
         valueGrid->setColumnStretch(2, 1);
         return column({grid, chips, values}, 14);
     }}};

// Makes a new label on each call, since a widget can sit in only one layout. The label has no
// parent until the caller adds it to a card body.
QWidget* sampleBody(const GalleryContext& c)
{
    auto* text =
        new ThemedLabel(c.pick("卡片内容:图表、列表或指标网格。", "Card body: a chart, a list or a grid of tiles."),
                        TextStyle::callout, ThemeColor::text);
    text->setWrapping(true);
    return text;
}

// Both cards carry the same body text, so the pictures differ only in the title and the presence
// of a subtitle.
const GalleryRegistration cards{
    {"section-card", 560, [](const GalleryContext& c) {
         auto* withSubtitle = new SectionCard(
             c.pick("题材聚类", "Theme clusters"),
             c.pick("按涨停家数排序,至少两只股票共享的题材", "By limit-up count; themes shared by two stocks or more"));
         withSubtitle->body()->addWidget(sampleBody(c));
         auto* plain = new SectionCard(c.pick("连板天梯", "Streak ladder"));
         plain->body()->addWidget(sampleBody(c));
         return column({withSubtitle, plain}, 14);
     }}};

// The record type given to CollapsibleList. The id serves both as the key the list asks for and as
// the code shown in the row; change is in percent, so 9.98 means 9.98 %.
struct Row {
    QString id;
    QString name;
    double change;
};

// Builds the widget for one record and is passed to CollapsibleList as its row factory. The name
// takes all the stretch, which pushes the change to the right edge.
QWidget* stockRow(const Row& record)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* code = new ThemedLabel(record.id, TextStyle::callout, ThemeColor::muted);
    // Each row has a layout of its own, so nothing aligns the codes between rows. Tabular digits
    // at least make the six digits of each code equally wide.
    TextStyles::apply(code, TextStyle::callout, Digits::tabular);
    layout->addWidget(code);
    layout->addWidget(new ThemedLabel(record.name, TextStyle::callout, ThemeColor::text), 1);
    auto* change = new ChangeText(record.change, true);
    change->setFont(TextStyles::font(TextStyle::callout));
    change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(change);
    return widget;
}

const GalleryRegistration lists{
    {"collapsible-list", 520,
     [](const GalleryContext& c) {
         const std::vector<Row> records{{"600519.SH", "贵州茅台", 10.0},
                                        {"000001.SZ", "平安银行", 9.98},
                                        {"300750.SZ", "宁德时代", 20.0},
                                        {"688981.SH", "中芯国际", -3.2},
                                        {"830799.BJ", "艾融软件", 29.97}};
         // The limit of 3 is below the five records, leaving two beyond it, so the folded and
         // expanded lists have something to differ in. The context is captured by reference and
         // used only during this build.
         const auto make = [&c](int limit) {
             auto* list = new CollapsibleList<Row>([](const Row& r) { return r.id; }, stockRow, {}, limit,
                                                   CollapsibleListView::texts(c.l10n()));
             return list;
         };
         auto* folded = make(3);
         folded->setItems(records);
         auto* expanded = make(3);
         expanded->setObjectName(QStringLiteral("expanded"));
         expanded->setItems(records);
         auto* empty = make(3);
         // An explicit empty list shows what the view displays when it has been given no records.
         empty->setItems({});
         return column({labelled("folded", folded), labelled("expanded", expanded), labelled("empty", empty)}, 14);
     },
     [](QWidget& shown) {
         // Looks for CollapsibleListView rather than CollapsibleList<Row>, because findChild()
         // matches by meta-object and moc does not support class templates. Without a match the
         // list would simply stay folded.
         if (auto* expanded = shown.findChild<CollapsibleListView*>(QStringLiteral("expanded")))
             expanded->setExpanded(true);
     }}};

const GalleryRegistration provenance{
    {"provenance-card", 640, [](const GalleryContext& c) {
         auto* card = new ProvenanceCard(ProvenanceCard::texts(c.l10n()));
         card->setFacts(QStringLiteral("2024-05-10 15:00:03"),
                        {QStringLiteral("/api/a-share/hot-list"), QStringLiteral("/api/a-share/skyrocket-list"),
                         QStringLiteral("/api/a-share/anomalies")},
                        c.pick("热度取热股榜排名的倒数加权;飙升榜按排名上升幅度排序;"
                               "两榜都出现的股票记为共振。异动原因按关键词切分后统计出现次数。",
                               "Heat weights the inverse hot-list rank; the surge list is ordered by rank gain; a "
                               "stock on both lists is a "
                               "resonance. Anomaly reasons are split into keywords and counted."));
         // The lambda's result must convert to unique_ptr<QWidget>, and a raw pointer does not do
         // so implicitly. The other entries get theirs from column(), row() or make_unique.
         return std::unique_ptr<QWidget>(card);
     }}};

const GalleryRegistration standardWidgets{
    {"standard-widgets", 560, [](const GalleryContext& c) {
         auto* button = new QPushButton(c.pick("测试连接", "Test connection"));
         auto* disabled = new QPushButton(c.pick("清除缓存", "Clear cache"));
         disabled->setEnabled(false);
         auto* input = new QLineEdit;
         // The placeholder shows only while the field is empty, so this field and the filled one
         // below cover both looks.
         input->setPlaceholderText(QStringLiteral("sk-…"));
         auto* filled = new QLineEdit(QStringLiteral("600519.SH, 000001.SZ"));
         auto* combo = new QComboBox;
         combo->addItems({c.pick("行业", "Industry"), c.pick("概念", "Concept")});
         auto* check = new QCheckBox(c.pick("包含北交所", "Include Beijing"));
         check->setChecked(true);
         auto* list = new QListWidget;
         // Twelve entries, 600000 to 600011, are more than the fixed height of 110 has room for at
         // usual font sizes, so the list's scrolling state is shown too.
         for (int i = 0; i < 12; ++i)
             list->addItem(QStringLiteral("%1  %2").arg(600000 + i).arg(c.pick("示例股票", "Sample stock")));
         // Rows count from 0, so this marks the second entry and shows the selection next to
         // unselected neighbours.
         list->setCurrentRow(1);
         list->setFixedHeight(110);
         return column({row({button, disabled, check}, 10).release(), input, filled, combo, list}, 10);
     }}};

} // namespace
} // namespace vantrel::gallery

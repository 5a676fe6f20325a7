/*
 * Builds a column of three stacked blocks and keeps one selection in step between a list and the
 * application model. A choice in the list reaches the model through the selection signal and
 * onListSelectionChanged. A change in the model comes back through showSelection, which raises a
 * flag so that its own update of the list is not sent to the model again. Each row stores its
 * module as an integer that indexes the module table. The delegate paints the titles from the item
 * text that retranslate fills in, so the blocks must exist before the language is followed.
 */
#include "app/SidebarView.h"

#include "app/BrandMark.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/controls/PlainButton.h"
#include "ui/input/FocusMark.h"
#include "ui/page/ModuleTable.h"
#include "ui/style/Glyphs.h"
#include "ui/style/Shapes.h"
#include "ui/text/FittedText.h"
#include "ui/text/HoverText.h"
#include "ui/text/TextFit.h"
#include "ui/text/ThemedLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vantrel {
namespace {

constexpr int moduleRole = Qt::UserRole;

// Rows: a rounded highlight inset from the column's sides, the glyph and the title inside it.
constexpr int rowInset = 10;
constexpr int rowPadding = 8;
constexpr int rowVerticalPadding = 6; // the title's own 3 and the list row's inset of 3
constexpr int rowSpacing = 8;
constexpr int rowGlyphSize = 15;
constexpr int rowGap = 2;
constexpr qreal rowCornerRadius = 8;
// Room round the settings gear, for a focus ring that stands clear of it.
constexpr int settingsGlyphMargin = 4;

// A button that is only its children: the whole rectangle is the click target.
class BrandHeaderButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // Reads the layout without a check, so the layout has to be installed before anything asks for
    // a size; buildBrandHeader does so right after making the button.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Draws a module row: a rounded elevated background when selected, the glyph and the title in the
// text colour, and the focus mark around the current row while the keyboard focused the list. No hover
// or pressed look.
class ModuleRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painter is shared by the rows of the view, so the font, pen and render hint set here
        // are undone by the restore at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = highlightRect(option);
        if (option.state & QStyle::State_Selected)
            painter->fillPath(continuousRoundedRect(row, rowCornerRadius), Theme::color(ThemeColor::elevated));
        const QColor text = Theme::color(ThemeColor::text);
        const AgentModule module = allAgentModules[static_cast<std::size_t>(index.data(moduleRole).toInt())];
        const QRectF glyph(row.left() + rowPadding, row.center().y() - rowGlyphSize / 2.0, rowGlyphSize, rowGlyphSize);
        Glyphs::paint(*painter, moduleIcon(module), glyph, text);
        painter->setFont(titleFont());
        painter->setPen(text);
        painter->drawText(titleRect(row), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          shownTitle(option, index));
        if ((option.state & QStyle::State_HasFocus) && FocusMark::isMarked(option.widget))
            FocusMark::paint(*painter, row);
        painter->restore();
    }

    // A title shortened to the column shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        // Compares with the very text that paint draws, so this tip is offered only when the title
        // is cut; other help events, and those HoverText does not answer, go to the base class.
        const QString title = index.data(Qt::DisplayRole).toString();
        if (event->type() == QEvent::ToolTip && shownTitle(option, index) != title &&
            HoverText::answer(event, view->viewport(), title, option.rect))
            return true;
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // A text line of 17 pixels gives max(17, 15) + 2 * 6 + 2 = 31 pixels, and a font lower
        // than the glyph still leaves room for the glyph. The width is 0 because the list
        // stretches its rows to the viewport.
        const int line = std::max(QFontMetrics(titleFont()).height(), rowGlyphSize);
        return {0, line + 2 * rowVerticalPadding + rowGap};
    }

private:
    static QRectF highlightRect(const QStyleOptionViewItem& option)
    {
        // Takes half of the gap from the top and half from the bottom, so neighbouring highlights
        // stand 2 pixels apart and a 31 pixel row has a 29 pixel highlight.
        return QRectF(option.rect).adjusted(rowInset, rowGap / 2.0, -rowInset, -rowGap / 2.0);
    }
    static QRectF titleRect(const QRectF& row)
    {
        // In a row 200 pixels wide the highlight runs from 10 to 190, the glyph starts at 18 and
        // the title gets 41 to 182, so it is shortened beyond 141 pixels.
        return row.adjusted(rowPadding + rowGlyphSize + rowSpacing, 0, -rowPadding, 0);
    }
    static QFont titleFont() { return TextStyles::font(TextStyle::callout); }
    static QString shownTitle(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        return TextFit::elided(titleFont(), index.data(Qt::DisplayRole).toString(),
                               titleRect(highlightRect(option)).width());
    }
};

// The module list. Its current row, which a screen reader hears as focused, is where the keyboard
// stands in it: the selected row while the list has the focus, none while it has not, so that the
// selected row is then only selected.
class ModuleList : public QListWidget {
public:
    using QListWidget::QListWidget;

    // Moves the selection from code. A changed selection emits selectionChanged before the call
    // returns, which showSelection relies on. The current index is set apart with NoUpdate, so
    // that it does not alter what was just selected.
    void select(std::optional<int> row)
    {
        if (!row) {
            selectionModel()->clear();
            return;
        }
        const QModelIndex index = model()->index(*row, 0);
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        selectionModel()->setCurrentIndex(hasFocus() ? index : QModelIndex(), QItemSelectionModel::NoUpdate);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Done before the base class runs, since QAbstractItemView may pick a current row of its
        // own when it finds none, and that need not be the selected one.
        const QModelIndexList chosen = selectionModel()->selectedIndexes();
        if (!chosen.isEmpty())
            selectionModel()->setCurrentIndex(chosen.first(), QItemSelectionModel::NoUpdate);
        QListWidget::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QListWidget::focusOutEvent(event);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
};

} // namespace

SidebarView::SidebarView(AppViewModel& viewModel, std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), openSettings_(std::move(openSettings))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBrandHeader());
    column->addWidget(buildModuleList(), 1);
    column->addWidget(buildBottomBar());

    followLanguage(this, viewModel_, [this](const L10nStrings& texts) { retranslate(texts); });
    showSelection();
    followModel(
        this, viewModel_, [this] { showSelection(); });
    Theme::onAppearanceChanged(this, [this] { update(); });
}

QWidget* SidebarView::buildBrandHeader()
{
    auto* button = new BrandHeaderButton(this);
    button->setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 14, 16, 6);
    row->setSpacing(9);
    auto* mark = new BrandMark(24, true, button);
    row->addWidget(mark, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    brandTitle_ = new ThemedLabel(TextStyle::headline, ThemeColor::text, button);
    tagline_ = new FittedText(ThemeColor::muted, button);
    TextStyles::apply(tagline_, TextStyle::caption2);
    texts->addWidget(brandTitle_);
    texts->addWidget(tagline_);
    row->addLayout(texts, 1);
    // Lets mouse events fall through to the button, which would otherwise miss clicks that land on
    // the mark or the texts.
    for (QWidget* child :
         {static_cast<QWidget*>(mark), static_cast<QWidget*>(brandTitle_), static_cast<QWidget*>(tagline_)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    HoverText::reachContent(button);

    connect(button, &QAbstractButton::clicked, this, [this] { viewModel_.setSelectedModule(std::nullopt); });
    brandHeader_ = button;
    return button;
}

QWidget* SidebarView::buildModuleList()
{
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(4);

    sectionHeader_ = new ThemedLabel(TextStyle::caption, ThemeColor::muted, block);
    // Indents by 10 + 8 = 18 pixels, the same left edge as the glyphs in the rows below.
    sectionHeader_->setContentsMargins(rowInset + rowPadding, 0, rowInset, 0);
    layout->addWidget(sectionHeader_);

    list_ = new ModuleList(block);
    list_->setFrameShape(QFrame::NoFrame);
    // List and viewport stay unfilled so that the sidebar colour from paintEvent shows behind the
    // rows.
    list_->setAutoFillBackground(false);
    list_->viewport()->setAutoFillBackground(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Holds because the delegate's size hint ignores the index; the view may then measure one row
    // for them all.
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new ModuleRowDelegate(list_));
    FocusMark::drawnByControl(list_);
    // The rows are added in table order because showSelection passes the module's integer value to
    // the list as a row number: the module with value 3 must sit in row 3.
    for (const AgentModule module : allAgentModules) {
        auto* item = new QListWidgetItem(list_);
        item->setData(moduleRole, static_cast<int>(module));
    }
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { onListSelectionChanged(); });
    layout->addWidget(list_, 1);
    return block;
}

QWidget* SidebarView::buildBottomBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    // The settings button's room round its gear stands in for part of the bar's margin.
    row->setContentsMargins(14, 11 - settingsGlyphMargin, 14, 11 - settingsGlyphMargin);
    row->setSpacing(9);
    row->addWidget(new GlyphView(QStringLiteral("cylinder.split.1x2"), ThemeColor::muted, 14, bar), 0,
                   Qt::AlignVCenter);
    dataSource_ = new FittedText(ThemeColor::muted, bar);
    TextStyles::apply(dataSource_, TextStyle::caption);
    row->addWidget(dataSource_, 1, Qt::AlignVCenter);
    settings_ = new PlainButton(QStringLiteral("gearshape"), ThemeColor::muted, 15, bar);
    settings_->setGlyphMargin(settingsGlyphMargin);
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a sidebar built without a handler ignores
        // the click.
        if (openSettings_)
            openSettings_();
    });
    row->addWidget(settings_, 0, Qt::AlignVCenter);
    return bar;
}

void SidebarView::retranslate(const L10nStrings& texts)
{
    brandTitle_->setText(uiText(texts.appName));
    tagline_->setText(uiText(texts.appTagline));
    brandHeader_->setToolTip(uiText(texts.backToModules));
    brandHeader_->setAccessibleName(uiText(texts.backToModules));
    sectionHeader_->setText(uiText(texts.modulesHeader));
    list_->setAccessibleName(uiText(texts.modulesHeader));
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        item->setText(moduleName(allAgentModules[static_cast<std::size_t>(item->data(moduleRole).toInt())], texts));
    }
    dataSource_->setText(uiText(texts.dataSourceBadge));
    settings_->setToolTip(uiText(texts.settingsHelp));
    settings_->setAccessibleName(uiText(texts.settingsHelp));
}

void SidebarView::showSelection()
{
    const std::optional<AgentModule> selected = viewModel_.selectedModule();
    // Raised only round the call: the selection signal arrives inside it, and
    // onListSelectionChanged then returns at once. Left up, the flag would swallow the user's own
    // choices.
    showingSelection_ = true;
    static_cast<ModuleList*>(list_)->select(selected ? std::optional(static_cast<int>(*selected)) : std::nullopt);
    showingSelection_ = false;
}

void SidebarView::onListSelectionChanged()
{
    if (showingSelection_)
        return;
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    // In single selection a Ctrl+click on the selected row deselects it, which here means that no
    // module is chosen.
    if (chosen.isEmpty())
        viewModel_.setSelectedModule(std::nullopt);
    else
        viewModel_.setSelectedModule(
            allAgentModules[static_cast<std::size_t>(chosen.first()->data(moduleRole).toInt())]);
}

void SidebarView::setIdealWidth(int width)
{
    idealWidth_ = width;
    updateGeometry();
}

QSize SidebarView::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    // Only the width is replaced: with an ideal width of 220, a hint of 180 by 600 becomes 220 by
    // 600. Zero or less leaves the layout's hint as it is.
    return idealWidth_ > 0 ? QSize(idealWidth_, hint.height()) : hint;
}

void SidebarView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::color(ThemeColor::sidebar));
}

} // namespace vantrel

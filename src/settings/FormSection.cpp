/*
 * Stacks settings rows in a rounded panel with a hairline between neighbours, and sets the
 * finished sections in a scrolling page. Both the layout form of addRow and addReservedRow end in
 * the widget form of addRow, which pairs a row with its divider in dividers_. eventFilter and
 * addReservedRow later look the divider up there, so a row is entered before anything else is done
 * with it.
 */
#include "settings/FormSection.h"

#include "ui/layout/KeptPlace.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/ThemedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vantrel {

namespace {

constexpr int rowPadding = 10;

} // namespace

FormSection::FormSection(QWidget* parent)
    : QWidget(parent), header_(new ThemedLabel(TextStyle::callout, ThemeColor::muted)),
      panel_(new RoundedPanel(ThemeColor::surface, Tint(ThemeColor::border), 8)), rows_(new QVBoxLayout(panel_))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    header_->setContentsMargins(4, 0, 0, 0);
    header_->hide();
    layout->addWidget(header_);
    layout->addWidget(panel_);
    rows_->setContentsMargins(14, 4, 14, 4);
    rows_->setSpacing(0);
}

void FormSection::setHeader(const QString& text)
{
    header_->setText(text);
    header_->setVisible(!text.isEmpty());
}

RoundedPanel* FormSection::addDivider()
{
    // The count is taken before the new row is appended, so the first row gets no divider and
    // three rows get two.
    if (rows_->count() == 0)
        return nullptr;
    auto* divider = new RoundedPanel(ThemeColor::border, std::nullopt, 0);
    divider->setFixedHeight(1);
    rows_->addWidget(divider);
    return divider;
}

void FormSection::addRow(QWidget* row)
{
    if (RoundedPanel* divider = addDivider()) {
        // A row created without a parent counts as hidden until it is first shown. Its divider
        // then starts hidden too and appears with the ShowToParent event that eventFilter sees.
        divider->setVisible(!row->isHidden());
        dividers_.insert(row, divider);
        row->installEventFilter(this);
    }
    row->setContentsMargins(0, rowPadding, 0, rowPadding);
    rows_->addWidget(row);
}

void FormSection::addReservedRow(QWidget* row)
{
    addRow(row);
    keepPlaceWhenHidden(row);
    // The first row has no entry in dividers_, and value() gives null for it.
    if (QWidget* divider = dividers_.value(row))
        keepPlaceWhenHidden(divider);
    // A font 16 pixels high gives 16 + 2 * 10 = 36 pixels, padding included.
    row->setMinimumHeight(QFontMetrics(row->font()).height() + 2 * rowPadding);
}

bool FormSection::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden row takes its divider along, so no two hairlines meet.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (QWidget* divider = dividers_.value(watched))
            divider->setVisible(event->type() == QEvent::ShowToParent);
    }
    return QWidget::eventFilter(watched, event);
}

void FormSection::addRow(QLayout* row)
{
    // The holder carries the row's padding, so the layout's own margins are cleared first.
    auto* holder = new QWidget;
    row->setContentsMargins(0, 0, 0, 0);
    holder->setLayout(row);
    addRow(holder);
}

QWidget* settingsForm(std::initializer_list<FormSection*> sections)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(18);
    for (FormSection* section : sections)
        layout->addWidget(section);
    layout->addStretch(1);

    QScrollArea* scroll = ScreenWidgets::pageScrollArea();
    // The page holds controls; it is no stop of Tab itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The window background shows through, out to every edge.
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget turns the content's automatic fill on, so this has to follow it.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace vantrel

/*
 * Lays out one industry's figures as child widgets in the constructor, which reads the report row
 * once and keeps only its code. The children do the drawing and let the mouse through, so the
 * button beneath them gets the clicks, and its own paint handler stays empty. After construction
 * only the selection changes, through setSelected, which recolours the name and updates the
 * accessible state.
 */
#include "screens/industry/IndustryRowView.h"

#include "screens/industry/IndustryMatrixPresentation.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/controls/Chip.h"
#include "ui/input/AccessibleNames.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/HoverText.h"
#include "ui/text/TextAdvance.h"
#include "ui/text/ValueTexts.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace P = IndustryMatrixPresentation;
using ScreenWidgets::line;

namespace {

// The pulse column holds a pulse of four significant digits whole, in the size of its neighbours.
int pulseColumn()
{
    // Measured on the first call and then kept, so later rows reuse the width without measuring
    // the font again.
    static const qreal widest =
        TextAdvance::of(TextStyles::font(TextStyle::caption, Digits::tabular), QStringLiteral("0.0000\u00D7"));
    // Rounded up, because a width cut to a whole number could be a fraction too narrow for the
    // text. A measured 45.2 gives 46, while 40.1 gives the floor of 44.
    return std::max(44, static_cast<int>(std::ceil(widest)));
}

} // namespace

IndustryRowView::IndustryRowView(const IndustryStrengthReport::Row& row, bool isSelected, const L10nStrings& l10n,
                                 QWidget* parent)
    : QAbstractButton(parent), code_(row.thscode)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(P::rowHelp(row, l10n));

    rank_ = line(P::rankText(row.rank), TextStyle::caption, ThemeColor::muted, 34, Qt::AlignLeft, Digits::tabular);
    name_ = line(uiName(row.name), TextStyle::callout, ThemeColor::text, 96);
    const P::ScoreTone tone = P::scoreTone(row.score);
    score_ = new Chip(QString::number(row.score), tone.fill, tone.text);
    // The score must not be shortened, since a number with digits missing would read as another
    // number.
    score_->label()->setCuttable(false);
    strength_ = new ChangeText(P::rs20Percent(row), true);
    strength_->setFont(TextStyles::font(TextStyle::caption, Digits::tabular));
    strength_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strength_->setFixedWidth(60);
    pulse_ = line(P::pulseText(row.turnoverPulse), TextStyle::caption, ThemeColor::muted, pulseColumn(), Qt::AlignRight,
                  Digits::tabular);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* part : std::initializer_list<QWidget*>{rank_, name_, score_, strength_, pulse_})
        layout->addWidget(part, 0, Qt::AlignVCenter);
    // A row without a move gets no widget here, and shift_ stays null, which the accessible name
    // below has to allow for.
    if (const auto shift = P::rankShift(row)) {
        shift_ = line(shift->text, TextStyle::caption, shift->color, std::nullopt, Qt::AlignLeft, Digits::tabular);
        shift_->setCuttable(false);
        layout->addWidget(shift_, 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    // The parts only draw; the line takes every click and hover.
    for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    HoverText::reachContent(this);
    // Composed from the texts the parts already hold, so it has to follow their creation. The
    // captions and figures pair up by position; a missing move passes an empty string to keep both
    // lists at five entries.
    setAccessibleName(AccessibleNames::row(
        {name_->text(), uiText(row.thscode)},
        AccessibleNames::figures({uiText(l10n.rankNow), uiText(l10n.strengthScore), uiText(l10n.rs20),
                                  uiText(l10n.turnoverPulse), uiText(l10n.rankShift)},
                                 {rank_->text(), score_->label()->text(), strength_->text(), pulse_->text(),
                                  shift_ ? shift_->text() : QString()})));
    // Comes last because it recolours name_, which must exist by then.
    setSelected(isSelected);
}

void IndustryRowView::setSelected(bool selected)
{
    selected_ = selected;
    name_->setColor(selected ? ThemeColor::accentStrong : ThemeColor::text);
    AccessibleNames::setSelected(*this, selected);
}

void IndustryRowView::paintEvent(QPaintEvent*)
{
    // The parts draw the line; a plain button has no look of its own.
}

} // namespace vantrel

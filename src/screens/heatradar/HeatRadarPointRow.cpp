/*
 * Builds one clickable line for a ranked stock and keeps its look and its spoken name in step with
 * the labels. The constructor lays the texts out once from a point and creates the optional parts
 * just when the point has them; their pointers stay null otherwise, which the later code checks.
 * After that only the name's colour, the selected state and the spoken titles change, so other
 * figures need a new row.
 */
#include "screens/heatradar/HeatRadarPointRow.h"

#include "models/L10nStrings.h"
#include "screens/heatradar/HeatRadarPresentation.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/controls/Chip.h"
#include "ui/input/AccessibleNames.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"

#include <QHBoxLayout>

namespace vantrel {

namespace P = HeatRadarPresentation;
using ScreenWidgets::line;

namespace {

Tint nameColor(bool selected)
{
    return selected ? ThemeColor::accentStrong : ThemeColor::text;
}

} // namespace

HeatRadarPointRow::HeatRadarPointRow(const HeatRadarReport::RadarPoint& point, std::optional<std::int64_t> rank,
                                     bool selected, const L10nStrings& l10n, QWidget* parent)
    : RowButton(new QWidget, parent), thscode_(uiText(point.thscode)), selected_(selected),
      rank_(line(P::rankText(rank), TextStyle::caption, ThemeColor::muted, 30, Qt::AlignLeft, Digits::tabular)),
      name_(line(uiName(point.name), TextStyle::callout, nameColor(selected))),
      heat_(line(P::heatText(point.heat), TextStyle::caption, ThemeColor::muted, std::nullopt, Qt::AlignRight,
                 Digits::tabular))
{
    auto* row = new QHBoxLayout(content());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(rank_, 0, Qt::AlignVCenter);
    row->addWidget(name_, 0, Qt::AlignVCenter);
    // A missing change and a change of 0 both give nothing here, so such a row has no empty label
    // and no extra spacing.
    if (const auto change = P::rankChange(point.rankChange)) {
        change_ = line(change->text, TextStyle::caption, change->color, std::nullopt, Qt::AlignLeft, Digits::tabular);
        row->addWidget(change_, 0, Qt::AlignVCenter);
    }
    if (point.anomalyTag) {
        tag_ = new Chip(uiText(*point.anomalyTag), ThemeColor::accentSoft, ThemeColor::text);
        row->addWidget(tag_, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    row->addWidget(heat_, 0, Qt::AlignVCenter);
    // Reads the texts back from the labels, so it has to come after the change label and the tag
    // are settled.
    retranslate(l10n);
    AccessibleNames::setSelected(*this, selected);
    // A line with a tag is no taller than one without.
    content()->setMinimumHeight(Chip::standardHeight());
    // Short of room, only the name gives way: the figures and the tag stay whole.
    for (QWidget* whole : std::initializer_list<QWidget*>{change_, tag_, heat_})
        if (whole)
            whole->setMinimumWidth(whole->sizeHint().width());
}

void HeatRadarPointRow::retranslate(const L10nStrings& l10n)
{
    const QString noTitle; // the tag says what it is
    // Titles and figures are matched by position: a part the row lacks still passes an empty text
    // to hold its slot.
    setAccessibleName(AccessibleNames::row(
        {name_->text(), thscode_},
        AccessibleNames::figures({uiText(l10n.rank), uiText(l10n.rankChange), noTitle, uiText(l10n.heat)},
                                 {rank_->text(), change_ ? change_->text() : QString(),
                                  tag_ ? tag_->label()->text() : QString(), heat_->text()})));
}

void HeatRadarPointRow::setSelected(bool selected)
{
    // The view calls this on each of its rows at every redraw; an unchanged row stops here.
    if (selected == selected_)
        return;
    selected_ = selected;
    name_->setColor(nameColor(selected));
    AccessibleNames::setSelected(*this, selected);
}

} // namespace vantrel

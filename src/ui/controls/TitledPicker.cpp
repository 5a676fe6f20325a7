/*
 * Joins a label and a combo box whose items carry their number as item data, so that callers deal
 * in values and not in positions. A choice by the user goes out through picked, while changes made
 * by code run with the combo box's signals blocked.
 */
#include "ui/controls/TitledPicker.h"

#include "ui/input/WheelPassThrough.h"
#include "ui/style/TextStyles.h"
#include "ui/text/ThemedLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace vantrel {

TitledPicker::TitledPicker(QString title, std::vector<Option> options, QWidget* parent)
    : QWidget(parent), title_(new ThemedLabel(title, TextStyle::callout, ThemeColor::text, this)),
      combo_(new QComboBox(this))
{
    TextStyles::apply(combo_, TextStyle::callout);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_->setFixedHeight(22); // the small control size of the header's buttons
    passWheelToPage(combo_);
    combo_->setAccessibleName(title); // a screen reader names the choice by its title, not by its value
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(title_);
    row->addWidget(combo_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fill(options);
    // QComboBox emits activated for a choice by the user, even of the item already shown, and not
    // for setCurrentIndex.
    connect(combo_, &QComboBox::activated, this,
            [this](int index) { emit picked(combo_->itemData(index).toLongLong()); });
}

void TitledPicker::retranslate(const QString& title, const std::vector<Option>& options)
{
    title_->setText(title);
    combo_->setAccessibleName(title);
    // Read before fill, which clears the items and with them the current value.
    const auto shown = currentValue();
    fill(options);
    if (shown)
        setCurrentValue(*shown);
}

void TitledPicker::setCurrentValue(std::int64_t value)
{
    const QSignalBlocker quiet(combo_);
    // findData returns -1 for an unknown value, and that index empties the display.
    combo_->setCurrentIndex(combo_->findData(QVariant::fromValue<qlonglong>(value)));
}

std::optional<std::int64_t> TitledPicker::currentValue() const
{
    // Without this test an empty choice would read as 0, which may be a real option.
    if (combo_->currentIndex() < 0)
        return std::nullopt;
    return combo_->currentData().toLongLong();
}

void TitledPicker::fill(const std::vector<Option>& options)
{
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const Option& option : options)
        combo_->addItem(option.label, QVariant::fromValue<qlonglong>(option.value));
    // Adding the first item to an empty combo box selects it, so the choice is taken back here.
    combo_->setCurrentIndex(-1);
}

} // namespace vantrel

/*
 * Builds one row with a button per entry of packs() and a status text behind them. Entry i of the
 * table supplies both what button i asks the model for and which caption it wears. Captions arrive
 * with the language and the status with the model's changes, so neither redraws the other.
 */
#include "screens/trend/DataPackDownloadCard.h"

#include "models/AppViewModel.h"
#include "models/MarketTrendModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/controls/SmallButton.h"
#include "ui/text/LineLimitedText.h"

#include <QHBoxLayout>

namespace vantrel {

// The order here is the button order, and buttons_ is indexed by it. A caption is a member pointer
// rather than a text, so it can be read from whichever language's strings are handed in later.
const std::array<DataPackDownloadCard::Pack, 3>& DataPackDownloadCard::packs()
{
    static const std::array<Pack, 3> list{{
        {MarketDumpKind::dailyK, &L10nStrings::dump10y},
        {MarketDumpKind::dailyK10d, &L10nStrings::dump10d},
        {MarketDumpKind::adjustmentFactors, &L10nStrings::dumpFactors},
    }};
    return list;
}

DataPackDownloadCard::DataPackDownloadCard(AppViewModel& viewModel, MarketTrendModel& model, QWidget* parent)
    : SectionCard(QString(), QString(), parent), viewModel_(viewModel), model_(model),
      status_(new LineLimitedText(QString(), TextStyle::caption, ThemeColor::muted, LineLimitedText::unlimited))
{
    setObjectName(QStringLiteral("dataPackCard"));
    auto* buttonRow = new QWidget;
    buttonRow->setObjectName(QStringLiteral("buttonRow"));
    auto* layout = new QHBoxLayout(buttonRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (std::size_t i = 0; i < packs().size(); ++i) {
        buttons_[i] = new SmallButton;
        // Copied out so that the click handler keeps its own kind after the loop has moved on.
        const MarketDumpKind kind = packs()[i].kind;
        connect(buttons_[i], &QPushButton::clicked, this, [this, kind] { model_.downloadDump(kind); });
        layout->addWidget(buttons_[i], 0, Qt::AlignVCenter);
    }
    // The rest of the row, wrapped onto as many lines as it takes: a failure is read whole.
    QSizePolicy wrapping(QSizePolicy::Expanding, QSizePolicy::Preferred);
    wrapping.setHeightForWidth(true);
    status_->setSizePolicy(wrapping);
    // With stretch 1 against the trailing 0, a visible status gets the spare width.
    layout->addWidget(status_, 1, Qt::AlignVCenter);
    layout->addStretch(0); // keeps the buttons at the leading edge while there is no status
    body()->addWidget(buttonRow);

    followLanguage(
        this, viewModel_,
        [this](const L10nStrings& l10n) {
            setTitle(uiText(l10n.dumpHeader));
            setSubtitle(uiText(l10n.dumpHint));
            for (std::size_t i = 0; i < packs().size(); ++i)
                buttons_[i]->setText(uiText(l10n.*packs()[i].caption));
        });
    followModel(this, model_, [this] { redraw(); });
    redraw();
}

// Null for a kind that packs() doesn't list.
SmallButton* DataPackDownloadCard::button(MarketDumpKind kind) const
{
    for (std::size_t i = 0; i < packs().size(); ++i)
        if (packs()[i].kind == kind)
            return buttons_[i];
    return nullptr;
}

void DataPackDownloadCard::redraw()
{
    const auto& status = model_.dumpStatus();
    // Whether the line shows depends on a status being held, not on its text. The constructor has
    // to lay status_ out before the first call, since the last step here needs its parent.
    status_->setText(uiText(status.value_or(std::string())));
    status_->setVisible(status.has_value());
    // The row's height follows the lines of the status; the card hears of it only through the row.
    status_->parentWidget()->updateGeometry();
}

} // namespace vantrel

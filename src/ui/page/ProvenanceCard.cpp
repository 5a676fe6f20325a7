/*
 * Builds a titled card once as four label-and-value rows with a notice below, then only refills
 * it. The constructor lays out the widgets and ends in retranslate, which writes the title, the
 * row labels, the data mode and the notice. The screen's own data takes a separate path through
 * setFacts, which writes the other three values. The two paths write to different widgets, so they
 * can be called in either order and as often as needed.
 */
#include "ui/page/ProvenanceCard.h"

#include "models/L10nStrings.h"
#include "ui/UiText.h"
#include "ui/text/ThemedLabel.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace vantrel {
namespace {

ThemedLabel* wrappingValue(TextStyle style, QWidget* parent)
{
    auto* label = new ThemedLabel(style, ThemeColor::text, parent);
    label->setWrapping(true);
    return label;
}

} // namespace

ProvenanceCard::Texts ProvenanceCard::texts(const L10nStrings& l10n)
{
    // The values go in by position and are all strings, so this order must follow the fields of
    // Texts: a swap would still compile.
    return {uiText(l10n.dataProvenance),  uiText(l10n.dataTime),    uiText(l10n.dataMode), uiText(l10n.dataModeReal),
            uiText(l10n.sourceEndpoints), uiText(l10n.methodology), uiText(l10n.notAdvice)};
}

// The column layout is made on endpoints_, so that member has to stay declared before
// endpointStack_.
ProvenanceCard::ProvenanceCard(Texts texts, QWidget* parent)
    : SectionCard(texts.dataProvenance, std::nullopt, parent), dataTime_(wrappingValue(TextStyle::caption, this)),
      dataMode_(wrappingValue(TextStyle::caption, this)), endpoints_(new QWidget(this)),
      endpointStack_(new QVBoxLayout(endpoints_)), endpointFont_(TextStyles::monospaced(10)),
      methodology_(wrappingValue(TextStyle::caption, this)),
      notice_(new ThemedLabel(TextStyle::caption, ThemeColor::accentStrong, this))
{
    TextStyles::apply(dataTime_, TextStyle::caption, Digits::tabular);
    endpointStack_->setContentsMargins(0, 0, 0, 0);
    endpointStack_->setSpacing(2);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // The same row order is repeated in retranslate, which pairs labels with rows by index.
    QWidget* const values[] = {dataTime_, dataMode_, endpoints_, methodology_};
    for (int index = 0; index < 4; ++index) {
        auto* label = new ThemedLabel(TextStyle::caption, ThemeColor::muted, this);
        QWidget* value = values[index];
        grid->addWidget(label, index, 0, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(value, index, 1, Qt::AlignTop);
        rows_.push_back({label, value});
    }
    // The value column takes the spare width, so the labels stay narrow and long values get the
    // most room before they wrap.
    grid->setColumnStretch(1, 1);
    body()->addLayout(grid);

    TextStyles::apply(notice_, TextStyle::caption, QFont::Medium);
    notice_->setWrapping(true);
    body()->addSpacing(4);
    body()->addWidget(notice_);
    retranslate(texts);
}

void ProvenanceCard::setFacts(const QString& dataTime, const QStringList& endpoints, const QString& methodology)
{
    dataTime_->setText(dataTime);
    methodology_->setText(methodology);

    // Labels are reused from the top and only the surplus is deleted. Going from three endpoints
    // to one deletes labels 1 and 2 and refills label 0; going from one to three refills label 0
    // and appends two. The second loop stays below the new count, so it never reads a deleted
    // pointer.
    const std::vector<ThemedLabel*> existing = endpointTexts();
    for (std::size_t index = 0; index < existing.size(); ++index)
        if (index >= static_cast<std::size_t>(endpoints.size()))
            delete existing[index];
    for (qsizetype index = 0; index < endpoints.size(); ++index) {
        ThemedLabel* endpoint =
            static_cast<std::size_t>(index) < existing.size() ? existing[static_cast<std::size_t>(index)] : nullptr;
        if (!endpoint) {
            endpoint = new ThemedLabel(TextStyle::caption, ThemeColor::text, endpoints_);
            endpoint->setFont(endpointFont_);
            // A long endpoint wraps where its path or query breaks ("/", "?", "&"), never widening the card.
            endpoint->setWrapping(true);
            endpoint->setSelectable(true);
            endpoint->setCursor(Qt::IBeamCursor);
            endpointStack_->addWidget(endpoint);
        }
        endpoint->setText(endpoints[index]);
    }
}

// Reads the labels back from the layout, top to bottom, so there is no second list to keep in step
// with it.
std::vector<ThemedLabel*> ProvenanceCard::endpointTexts() const
{
    std::vector<ThemedLabel*> texts;
    for (int index = 0; index < endpointStack_->count(); ++index)
        if (auto* label = qobject_cast<ThemedLabel*>(endpointStack_->itemAt(index)->widget()))
            texts.push_back(label);
    return texts;
}

void ProvenanceCard::retranslate(const Texts& texts)
{
    setTitle(texts.dataProvenance);
    const QString* labels[] = {&texts.dataTime, &texts.dataMode, &texts.sourceEndpoints, &texts.methodology};
    for (std::size_t index = 0; index < rows_.size(); ++index)
        rows_[index].label->setText(*labels[index]);
    dataMode_->setText(texts.dataModeReal);
    notice_->setText(texts.notAdvice);
}

} // namespace vantrel

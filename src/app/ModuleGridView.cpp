/*
 * Puts the heading and the cards into one content widget that scrolls vertically. A click on a
 * card sets the selected module in the view model and nothing else here; a language change
 * rewrites the texts of the existing widgets.
 */
#include "app/ModuleGridView.h"

#include "app/ModuleCard.h"
#include "app/ModuleGridLayout.h"
#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/text/ThemedLabel.h"

#include <QVBoxLayout>

namespace vantrel {

ModuleGridView::ModuleGridView(AppViewModel& viewModel, QWidget* parent)
    : QScrollArea(parent), title_(new ThemedLabel(TextStyle::title, ThemeColor::text)),
      subtitle_(new ThemedLabel(TextStyle::callout, ThemeColor::muted))
{
    setFrameShape(QFrame::NoFrame);
    // The content is resized to the viewport's width, and the cards rearrange into fewer columns
    // instead of scrolling sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // The module area's background shows through.
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* grid = new ModuleGridLayout(content);

    auto* heading = new QWidget(content);
    auto* headingLayout = new QVBoxLayout(heading);
    headingLayout->setContentsMargins(0, 0, 0, 0);
    headingLayout->setSpacing(4);
    TextStyles::apply(title_, TextStyle::title, QFont::DemiBold);
    subtitle_->setWrapping(true);
    headingLayout->addWidget(title_);
    headingLayout->addWidget(subtitle_);
    // Added before any card, because ModuleGridLayout takes its first item as the heading.
    grid->addWidget(heading);

    for (const AgentModule module : allAgentModules) {
        auto* card = new ModuleCard(module, viewModel.interfaceTexts(), content);
        connect(card, &QAbstractButton::clicked, this, [&viewModel, module] { viewModel.setSelectedModule(module); });
        grid->addWidget(card);
        cards_.push_back(card);
    }
    // After the layout is in place, as QScrollArea needs it to size the content.
    setWidget(content);

    followLanguage(this, viewModel, [this](const L10nStrings& texts) { retranslate(texts); });
}

void ModuleGridView::retranslate(const L10nStrings& texts)
{
    title_->setText(uiText(texts.modulesHeader));
    // Read back from the label, so it has to follow the new title.
    setAccessibleName(title_->text());
    subtitle_->setText(uiText(texts.modulesSubtitle));
    for (ModuleCard* card : cards_)
        card->retranslate(texts);
}

} // namespace vantrel

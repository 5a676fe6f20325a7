/*
 * Shows a module's loading progress and its error from one stored status. A new status or loading
 * text is stored first, then refresh() works out both captions and what is visible from the stored
 * values. The two rows are judged separately, so they can show together, singly or not at all.
 */
#include "ui/ModuleStatusBar.h"

#include "ui/RoundedPanel.h"
#include "ui/Spinner.h"
#include "ui/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantrel {

// The initialisers pass `loadingRow_` and `banner_` as parents, so the class must go on declaring
// those two before the widgets inside them.
ModuleStatusBar::ModuleStatusBar(QString loadingText, QWidget* parent)
    : QWidget(parent),
      loadingText_(std::move(loadingText)),
      stack_(new QVBoxLayout(this)),
      loadingRow_(new QWidget(this)),
      spinner_(new Spinner(16, loadingRow_)),
      caption_(new ThemedLabel(TextStyle::callout, ThemeColor::muted, loadingRow_)),
      banner_(new RoundedPanel(Tint(ThemeColor::danger, 0.08), std::nullopt, 8, this)),
      error_(new ThemedLabel(TextStyle::callout, ThemeColor::danger, banner_))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(12);

    auto* row = new QHBoxLayout(loadingRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    row->addWidget(caption_, 1, Qt::AlignVCenter);
    stack_->addWidget(loadingRow_);

    error_->setWrapping(true);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* bannerLayout = new QVBoxLayout(banner_);
    bannerLayout->setContentsMargins(10, 10, 10, 10);
    bannerLayout->addWidget(error_);
    stack_->addWidget(banner_);

    // Applies the default status, which is neither loading nor failed, so a new bar starts hidden.
    refresh();
}

void ModuleStatusBar::setStatus(const ModuleStatus& status)
{
    if (status_ == status)
        return;
    status_ = status;
    refresh();
}

void ModuleStatusBar::retranslate(const QString& loadingText)
{
    loadingText_ = loadingText;
    refresh();
}

void ModuleStatusBar::setSpacing(int spacing)
{
    stack_->setSpacing(spacing);
}

void ModuleStatusBar::refresh()
{
    // A progress text wins over the loading text, so a retranslation in mid-progress changes
    // nothing on show until the progress text is gone.
    caption_->setText(status_.progressText.value_or(loadingText_));
    loadingRow_->setVisible(status_.isLoading);
    error_->setText(status_.errorText.value_or(QString()));
    // Presence decides, not content: an error that holds an empty string still shows the banner.
    banner_->setVisible(status_.errorText.has_value());
    setVisible(status_.isLoading || status_.errorText.has_value());
}

} // namespace vantrel

/*
 * Shows or hides a wrapping message beside a button, driven by setNotice(). A click only emits
 * dismissed(): the banner stays up until setNotice() is called without a text.
 */
#include "ui/controls/NoticeBanner.h"

#include "ui/controls/SmallButton.h"
#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>

namespace vantrel {

NoticeBanner::NoticeBanner(QWidget* parent)
    : RoundedPanel(Tint(ThemeColor::accent, 0.10), Tint(ThemeColor::accent, 0.35), 8, parent),
      label_(new ThemedLabel(TextStyle::callout, ThemeColor::text, this)), dismiss_(new SmallButton(QString(), this))
{
    label_->setWrapping(true);
    label_->setSelectable(true); // the path may be copied
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    row->addWidget(dismiss_, 0, Qt::AlignVCenter);
    connect(dismiss_, &QAbstractButton::clicked, this, &NoticeBanner::dismissed);
    // Hidden from the start, until a notice is set.
    setVisible(false);
}

void NoticeBanner::setNotice(const std::optional<QString>& text, const QString& dismissTitle)
{
    label_->setText(text.value_or(QString()));
    // The button's size is worked out again only when its title really changes, not at each
    // notice.
    if (dismiss_->text() != dismissTitle) {
        dismiss_->setText(dismissTitle);
        dismiss_->updateGeometry();
    }
    setVisible(text.has_value());
}

} // namespace vantrel

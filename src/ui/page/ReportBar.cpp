/*
 * Offers a copy button whose look is derived entirely from the stored texts, the report and the
 * copied flag. Whatever changes one of these calls refresh, which sets up the button and the
 * notice again. A click runs copy, which writes the report to the clipboard, reads it back, raises
 * the flag and has the scheduler lower it later.
 */
#include "ui/page/ReportBar.h"

#include "models/L10nStrings.h"
#include "ui/UiText.h"
#include "ui/controls/SmallButton.h"
#include "ui/input/TextClipboard.h"
#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>

namespace vantrel {

ReportBar::ReportBar(Texts texts, QWidget* parent)
    : QWidget(parent), texts_(std::move(texts)), clipboard_(&TextClipboard::system()), scheduler_(timerScheduler()),
      button_(new SmallButton(QString(), this)), notice_(new ThemedLabel(TextStyle::caption, ThemeColor::muted, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    row->addWidget(notice_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    connect(button_, &QAbstractButton::clicked, this, &ReportBar::copy);
    refresh();
}

ReportBar::Texts ReportBar::texts(const L10nStrings& l10n, QString report)
{
    return {uiText(l10n.copyReport), uiText(l10n.copied), uiText(l10n.disclaimer), std::move(report)};
}

void ReportBar::setReport(std::optional<QString> report)
{
    report_ = std::move(report);
    refresh();
}

void ReportBar::retranslate(const Texts& texts)
{
    texts_ = texts;
    refresh();
}

// Only the pointer is kept, and copy uses it unchecked, so the clipboard must be non-null and
// outlive its use here.
void ReportBar::setClipboard(TextClipboard* clipboard)
{
    clipboard_ = clipboard;
}

void ReportBar::setScheduler(DelayScheduler scheduler)
{
    scheduler_ = std::move(scheduler);
}

void ReportBar::copy()
{
    if (!report_)
        return;
    clipboard_->setText(*report_);
    // Confirm only what really arrived: a clipboard that refused the text shows no copied state.
    if (clipboard_->text() != *report_)
        return;
    copied_ = true;
    refresh();
    // Every click has its own reset; none is cancelled or postponed by a later click.
    scheduler_(this, copiedDuration, [this] {
        // With a scheduler that waits the full 1500 ms, clicks at 0 and 1000 ms share one flag:
        // the first reset clears it at 1500 ms and the second, at 2500 ms, changes nothing.
        copied_ = false;
        refresh();
    });
}

// The scheduled reset is left to run; if no new copy has come meanwhile, it finds the flag already
// down.
void ReportBar::dropCopied()
{
    if (!copied_)
        return;
    copied_ = false;
    refresh();
}

void ReportBar::refresh()
{
    button_->setText(copied_ ? texts_.copied : texts_.copyReport);
    // Built from the button's text, so it has to follow setText. Without a report title the name
    // is left empty, and Qt gives a screen reader the button's text instead.
    button_->setAccessibleName(texts_.report.isEmpty() ? QString()
                                                       : button_->text() + QStringLiteral(" · ") + texts_.report);
    button_->setOtherTitles({texts_.copied, texts_.copyReport});
    button_->setGlyph(copied_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    button_->setEnabled(report_.has_value());
    button_->updateGeometry();
    notice_->setText(texts_.disclaimer);
}

} // namespace vantrel

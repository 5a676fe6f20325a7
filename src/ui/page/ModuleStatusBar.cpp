/*
 * Turns a module's load status into a loading row and an error banner, and keeps them placed over
 * a scrolling page. A status comes in through `setStatus`, directly or from a followed model, and
 * `refresh` derives from it, the texts and the closed error what is visible. `showError` then
 * breaks the error to the label's present width, and `place` gives the bar its geometry. Event
 * filters run these last two again when the label, header or viewport changes, since the right
 * lines and position depend on sizes known only after layout.
 */
#include "ui/page/ModuleStatusBar.h"

#include "models/L10nStrings.h"
#include "models/ModuleModel.h"
#include "ui/ModelLink.h"
#include "ui/UiText.h"
#include "ui/controls/PlainButton.h"
#include "ui/controls/RoundedPanel.h"
#include "ui/controls/Spinner.h"
#include "ui/input/AccessibleNames.h"
#include "ui/input/TextClipboard.h"
#include "ui/style/Theme.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace {

// What a banner not yet shown holds of its error: more than any ordinary error, far less than a
// damaged answer can carry.
constexpr qsizetype hiddenErrorLength = 1024;

// Whether a label's own wrapping, which breaks only between words and keeps an unbroken run whole,
// fits the text into `maximumLines` lines of `width`.
bool wrapsAtWords(const QString& text, const QFont& font, int width, int maximumLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); fits && line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Stops at the first line that fails: with three lines allowed, a fourth makes the count 4
        // and ends the loop. A run too long to break gives a natural width above `width`, which
        // fails even on the first line.
        fits = ++count <= maximumLines && line.naturalTextWidth() <= width;
    }
    layout.endLayout();
    return fits;
}

} // namespace

ModuleStatusBar::ModuleStatusBar(Texts texts, QWidget* parent)
    : QWidget(parent), texts_(std::move(texts)), clipboard_(&TextClipboard::system()), stack_(new QVBoxLayout(this)),
      loadingRow_(new RoundedPanel(ThemeColor::elevated, Tint(ThemeColor::border), 8, this)),
      spinner_(new Spinner(16, loadingRow_)),
      caption_(new ThemedLabel(TextStyle::callout, ThemeColor::muted, loadingRow_)),
      banner_(new RoundedPanel(Tint(ThemeColor::danger, 0.08), std::nullopt, 8, this)),
      error_(new ThemedLabel(TextStyle::callout, ThemeColor::danger, banner_)),
      copy_(new PlainButton(QStringLiteral("doc.on.doc"), ThemeColor::danger, 14, banner_)),
      close_(new PlainButton(QStringLiteral("xmark.circle"), ThemeColor::danger, 14, banner_))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(12);

    auto* row = new QHBoxLayout(loadingRow_);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    row->addWidget(caption_, 1, Qt::AlignVCenter);
    stack_->addWidget(loadingRow_);

    AccessibleNames::setAlert(*banner_);
    error_->setWrapping(true);
    // The banner's lines are broken to the width the label is given, so it asks for none of its own.
    error_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    error_->setSelectable(true);
    // The width the lines are broken to is known only once the layout has sized the label, so its
    // Resize and Show events lead back to `showError`.
    error_->installEventFilter(this);
    copy_->hide();
    connect(copy_, &QAbstractButton::clicked, this, [this] {
        if (status_.errorText)
            clipboard_->setText(*status_.errorText);
    });
    auto* bannerLayout = new QHBoxLayout(banner_);
    bannerLayout->setContentsMargins(10, 10, 10, 10);
    bannerLayout->addWidget(error_, 1);
    bannerLayout->addWidget(copy_, 0, Qt::AlignTop);
    bannerLayout->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QAbstractButton::clicked, this, &ModuleStatusBar::closeError);
    stack_->addWidget(banner_);

    // The status is still the default one, with no loading and no error, so the bar starts hidden.
    refresh();
}

ModuleStatus ModuleStatusBar::status(const ModuleModel& model)
{
    const auto text = [](const std::optional<std::string>& value) -> std::optional<QString> {
        if (!value)
            return std::nullopt;
        return uiText(*value);
    };
    return {model.isLoading(), text(model.progressText()), text(model.errorText())};
}

ModuleStatusBar::Texts ModuleStatusBar::texts(const L10nStrings& l10n)
{
    return {uiText(l10n.loading), uiText(l10n.copyError), uiText(l10n.closeError)};
}

void ModuleStatusBar::follow(ModuleModel& model)
{
    setStatus(status(model));
    // The callback holds the model by reference and reads the whole status afresh at each change;
    // `setStatus` drops the readings that changed nothing shown here.
    followModel(this, model, [this, &model] { setStatus(status(model)); });
}

void ModuleStatusBar::setStatus(const ModuleStatus& status)
{
    if (status_ == status)
        return;
    // Compared before `status_` is overwritten. A progress line that changes while the same error
    // stands is no new error, so a screen reader is not alerted again.
    const bool newError = status.errorText && status.errorText != status_.errorText;
    status_ = status;
    // A closed error is forgotten once the status holds another or none. If "A" is closed, a retry
    // clears it and "A" comes back, the banner shows again.
    if (status_.errorText != closed_)
        closed_.reset();
    refresh();
    // Asked after `refresh`, which decides whether the banner is hidden; nothing is announced for
    // a bar that is itself not on show.
    if (newError && !banner_->isHidden() && isVisible()) {
        QAccessibleEvent alert(banner_, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void ModuleStatusBar::retranslate(const Texts& texts)
{
    texts_ = texts;
    refresh();
}

void ModuleStatusBar::setClipboard(TextClipboard* clipboard)
{
    clipboard_ = clipboard;
}

void ModuleStatusBar::setSpacing(int spacing)
{
    stack_->setSpacing(spacing);
}

// The page and header are kept as plain pointers and are not owned, so both must live as long as
// the bar uses them.
void ModuleStatusBar::floatOver(QScrollArea& page, QWidget& header)
{
    page_ = &page;
    header_ = &header;
    // Changing the parent hides a widget, which is why `refresh` runs at the end to show the bar
    // again if it has something to show. As a child of the viewport it does not scroll with the
    // content, so scrolling has to call `place`.
    setParent(page.viewport());
    page.viewport()->installEventFilter(this);
    header.installEventFilter(this);
    connect(page.verticalScrollBar(), &QScrollBar::valueChanged, this, &ModuleStatusBar::place);
    refresh();
}

void ModuleStatusBar::refresh()
{
    const QString caption = status_.progressText.value_or(texts_.loading);
    caption_->setText(caption);
    spinner_->setAccessibleName(caption);
    loadingRow_->setVisible(status_.isLoading);
    for (PlainButton* button : {copy_, close_}) {
        const QString& name = button == copy_ ? texts_.copyError : texts_.closeError;
        button->setToolTip(name);
        button->setAccessibleName(name);
    }
    const bool errorShows = status_.errorText.has_value() && !closed_;
    banner_->setAccessibleName(errorShows ? status_.errorText->left(hiddenErrorLength) : QString());
    // Comes before the banner is shown: a banner still hidden gets a bounded opening now, and its
    // label's Show event then breaks the lines to the real width. One already visible is broken
    // anew at once.
    showError();
    banner_->setVisible(errorShows);
    const bool shows = status_.isLoading || errorShows;
    if (!shows && banner_->isAncestorOf(QApplication::focusWidget()) && page_)
        page_->setFocus(Qt::OtherFocusReason); // the closed banner's button leaves the focus on the page
    // A bar not yet given its place shows with it.
    if (parentWidget() || !shows)
        setVisible(shows);
    // Last, because the height depends on which of the two parts are visible.
    place();
}

void ModuleStatusBar::closeError()
{
    // Keeps the text rather than a flag, so `setStatus` can tell the closed error from a new one
    // while progress goes on changing.
    closed_ = status_.errorText;
    refresh();
}

void ModuleStatusBar::place()
{
    if (!page_ || !header_)
        return;
    QWidget* viewport = page_->viewport();
    const QRect header(header_->mapTo(viewport, QPoint(0, 0)), header_->size());
    const int spacing = stack_->spacing();
    // QRect's bottom is its last row inside, hence the 1. With a spacing of 12, a header at 20
    // that is 40 high has its bottom at 59, and the bar starts at 72. Scrolled up to -100, its
    // bottom is -61 and the sum -48, so the bar stays at 6, half the spacing.
    const int top = std::max(header.bottom() + 1 + spacing, spacing / 2);
    // The wrapped error makes the height depend on the width, so it is asked for at the header's
    // width where the layout supports that.
    const int height = hasHeightForWidth() ? heightForWidth(header.width()) : sizeHint().height();
    setGeometry(header.left(), top, header.width(), height);
    if (!isHidden())
        raise();
}

bool ModuleStatusBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The viewport does not lay out its children, so no one else resizes the bar when its contents
    // change.
    if (event->type() == QEvent::LayoutRequest)
        place(); // what shows needs another height
    return handled;
}

void ModuleStatusBar::keyPressEvent(QKeyEvent* event)
{
    // Key presses that a focused child ignores come up to here. Esc is taken only while there is a
    // banner to close; otherwise it goes on to the base class and can serve the widgets further
    // up.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && banner_->isVisible()) {
        closeError();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModuleStatusBar::paintEvent(QPaintEvent*)
{
    // Over the page's cards, the banner's tint stands on the page's own background.
    if (!page_ || banner_->isHidden())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The banner is a direct child, so its geometry is already in the bar's coordinates; its own
    // radius keeps the fill from showing at the corners.
    shape.addRoundedRect(QRectF(banner_->geometry()), banner_->radius(), banner_->radius());
    painter.fillPath(shape, Theme::color(ThemeColor::background));
}

void ModuleStatusBar::showError()
{
    const QString text = status_.errorText.value_or(QString());
    // Without a visible label there is no settled width to break to.
    if (!error_->isVisible()) {
        error_->setText(text.left(hiddenErrorLength));
        return;
    }
    const int width = error_->contentsRect().width();
    // A visible character is at least a pixel wide: this opening fills the lines whatever the rest holds.
    const QString opening = text.left(maximumErrorLines * (std::max(width, 0) + 1));
    // One line more than may show is asked for, so that a fourth line reveals an overflow. At a
    // width of 200 the opening is at most 3 × 201 = 603 characters; a longer text counts as cut
    // even if its opening fills fewer lines.
    QStringList lines = LineLimitedText::layoutLines(opening, error_->font(), width, maximumErrorLines + 1);
    const bool cut = opening.size() < text.size() || lines.size() > maximumErrorLines;
    if (cut)
        lines = LineLimitedText::layoutLines(opening, error_->font(), width, maximumErrorLines);
    // An error the label can wrap itself is shown as it is; otherwise it gets the lines broken here.
    error_->setText(!cut && wrapsAtWords(text, error_->font(), width, maximumErrorLines) ? text : lines.join(u'\n'));
    // Lines broken here would copy from the label with breaks in them: the button copies the whole.
    copy_->setVisible(error_->text() != text);
}

bool ModuleStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Showing the copy button narrows the label, which arrives here as a Resize, and the lines are
    // broken again for the width that is left.
    if (watched == error_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        showError();
    const QEvent::Type type = event->type();
    if ((watched == header_ || (page_ && watched == page_->viewport())) &&
        (type == QEvent::Resize || type == QEvent::Move))
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace vantrel

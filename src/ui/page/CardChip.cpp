#include "ui/page/CardChip.h"

#include "models/AppViewModel.h"
#include "models/L10nStrings.h"
#include "ui/UiText.h"
#include "ui/controls/SectionCard.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vantrel {
namespace {

// The room kept between the chip and the foot of the view, and between a card brought into view and
// the top of it.
constexpr int edgeMargin = 12;
// How many turns of the event loop a card made anew takes at most to be put together and placed.
constexpr int turnsToSettle = 30;
constexpr qreal chipShadowBlur = 16;

// The page's scroll area: the outermost one around `widget` (a sideways strip may sit inside it).
QScrollArea* pageAround(QWidget* widget)
{
    QScrollArea* page = nullptr;
    for (QWidget* level = widget->parentWidget(); level; level = level->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(level);
            area && area->widget() && area->widget()->isAncestorOf(widget))
            page = area;
    return page;
}

// The page the owner shows on, found from the owner or its children.
QScrollArea* pageOf(QWidget* owner)
{
    if (auto* direct = owner->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        return direct;
    return pageAround(owner);
}

const SectionCard* sectionOf(const QWidget& card)
{
    if (const auto* section = qobject_cast<const SectionCard*>(&card))
        return section;
    return card.findChild<const SectionCard*>();
}

} // namespace

CardChip::CardChip(QWidget* owner, const AppViewModel& viewModel)
    : SmallButton(QString(), owner), owner_(owner), viewModel_(viewModel)
{
    setObjectName(QStringLiteral("cardChip"));
    // Lifted off the page, so that it does not read as one more button of the row it stands over.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(chipShadowBlur);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(shadow);
    hide();
    connect(this, &QAbstractButton::clicked, this, &CardChip::open);
}

void CardChip::expect()
{
    dismiss();
    ++selection_;
    awaited_ = false;
    QScrollArea* page = owner_ ? pageOf(owner_) : nullptr;
    if (!page || !page->widget())
        return;
    if (page != page_) {
        page_ = page;
        setParent(page->viewport());
        hide();
        page->viewport()->installEventFilter(this);
        page->widget()->installEventFilter(this);
        connect(page->verticalScrollBar(), &QScrollBar::valueChanged, this, &CardChip::follow);
    }
    awaited_ = true;
    QWidget* focused = QApplication::focusWidget();
    const bool onPage = focused && page->widget()->isAncestorOf(focused);
    origin_ = onPage ? focused : nullptr;
    originPlace_ = onPage ? std::optional(ReadingOrder::placeOf(*focused, *page->widget())) : std::nullopt;
}

void CardChip::point(QWidget* card)
{
    if (!awaited_ || !card)
        return;
    card_ = [card = QPointer<QWidget>(card)]() -> QWidget* { return card; };
    decide(selection_, turnsToSettle, std::nullopt);
}

void CardChip::afterSelection(std::function<QWidget*()> card)
{
    expect();
    if (!awaited_)
        return;
    card_ = std::move(card);
    decide(selection_, turnsToSettle, std::nullopt);
}

void CardChip::decide(std::uint64_t selection, int turnsLeft, std::optional<QPoint> place)
{
    // After what is queued for the page: the card's layout and every level above it.
    QTimer::singleShot(0, this, [this, selection, turnsLeft, place] {
        if (!awaited_ || selection != selection_)
            return; // a later selection awaits its own card
        QWidget* shown = card();
        const std::optional<QPoint> now =
            shown ? std::optional(shown->mapTo(page_->widget(), QPoint(0, 0))) : std::nullopt;
        if (turnsLeft > 0 && (!now || now != place)) {
            decide(selection, turnsLeft - 1, now);
            return;
        }
        awaited_ = false;
        if (!shown || cardInView()) {
            dismiss();
            return;
        }
        show();
        follow();
    });
}

QWidget* CardChip::card() const
{
    QWidget* shown = card_ && page_ ? card_() : nullptr;
    return shown && shown->isVisible() ? shown : nullptr;
}

const QWidget* CardChip::follows() const
{
    if (origin_ && origin_->isVisible())
        return origin_;
    // The control was made anew with its list: its counterpart stands for it.
    if (originPlace_ && page_ && page_->widget())
        origin_ = ReadingOrder::controlAt(*page_->widget(), *originPlace_);
    return origin_;
}

void CardChip::dismiss()
{
    card_ = nullptr;
    hide();
}

void CardChip::open()
{
    QWidget* shown = card();
    if (!shown) {
        dismiss();
        return;
    }
    // The focus first, so that it does not go with the chip.
    const std::vector<QWidget*> controls = ReadingOrder::controls(*shown);
    const auto first = std::find_if(controls.begin(), controls.end(), [](const QWidget* control) {
        return control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
    });
    if (first != controls.end())
        (*first)->setFocus(Qt::TabFocusReason);
    else
        page_->setFocus(Qt::OtherFocusReason);
    QScrollBar* bar = page_->verticalScrollBar();
    bar->setValue(std::clamp(openingOnPage().top() - edgeMargin, bar->minimum(), bar->maximum()));
    dismiss();
}

void CardChip::follow()
{
    if (!isVisible())
        return;
    if (!card() || cardInView()) {
        dismiss();
        return;
    }
    const QWidget* shown = card();
    const SectionCard* section = sectionOf(*shown);
    const QString title = section ? section->titleText()->text() : shown->accessibleName();
    const bool below = openingOnPage().top() > page_->verticalScrollBar()->value();
    const std::string named =
        L10nStrings::fill(viewModel_.interfaceTexts().openedCardChipFormat, {title.toStdString()});
    setText((below ? QStringLiteral("↓ ") : QStringLiteral("↑ ")) + uiText(named));
    setAccessibleName(text());
    const QWidget* viewport = page_->viewport();
    resize(sizeHint());
    move((viewport->width() - width()) / 2, viewport->height() - height() - edgeMargin);
    raise();
}

QRect CardChip::openingOnPage() const
{
    const QWidget* shown = card();
    if (!shown)
        return {};
    // However tall the card: one still loading grows downwards into the room below.
    const int opening = std::min({shown->height(), openingHeight, page_->viewport()->height() - 2 * edgeMargin});
    return {shown->mapTo(page_->widget(), QPoint(0, 0)), QSize(shown->width(), std::max(opening, 0))};
}

bool CardChip::cardInView() const
{
    // As much of it shows as its opening would: a card beside the pressed row whose title has gone up
    // past the top of the view is in view all the same.
    const QRect opening = openingOnPage();
    const QRect shown(opening.topLeft() - QPoint(0, page_->verticalScrollBar()->value()), card()->size());
    return (shown & page_->viewport()->rect()).height() >= opening.height();
}

bool CardChip::eventFilter(QObject* watched, QEvent* event)
{
    // Once the page is laid out anew (for another size, or round a card made anew), the card may stand
    // elsewhere.
    const QEvent::Type type = event->type();
    if (page_ && (watched == page_->viewport() || watched == page_->widget()) &&
        (type == QEvent::Resize || type == QEvent::LayoutRequest) && isVisible())
        QTimer::singleShot(0, this, &CardChip::follow);
    return SmallButton::eventFilter(watched, event);
}

} // namespace vantrel

/*
 * Measures, draws and places the hover card of a chart. ChartTooltip wraps its texts, has
 * ChartTooltipLayout stack them and paints from the same rows, so that measured and drawn text
 * agree. ChartTooltipOverlay is the widget that paints the card, and ChartTooltipPopup creates,
 * fills, moves and deletes it. Showing sets the card's content and size before placing it, and an
 * event filter places it again when the chart or an ancestor moves.
 */
#include "ui/charts/ChartTooltip.h"

#include "ui/charts/ChartText.h"
#include "ui/style/Shapes.h"
#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/TextFit.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <functional>

#include <cmath>

namespace vantrel {

namespace {

constexpr double tooltipRadius = 6.0;

} // namespace

QFont ChartTooltip::titleFont()
{
    return TextStyles::font(TextStyle::caption, QFont::DemiBold);
}

QFont ChartTooltip::lineFont()
{
    return TextStyles::font(TextStyle::caption2, Digits::tabular);
}

std::vector<QStringList> ChartTooltip::shownRows() const
{
    // The width inside the padding: 180 - 2 * 8 = 164.
    const int room = static_cast<int>(ChartTooltipLayout::widestCard - 2.0 * ChartTooltipLayout::cardPadding);
    const auto wrapped = [room](const QString& text, const QFont& font) {
        QStringList rows = LineLimitedText::layoutLines(text, font, room, LineLimitedText::unlimited);
        // A text that yields no lines still counts as one, so its row keeps a line's height.
        return rows.isEmpty() ? QStringList{text} : rows;
    };
    std::vector<QStringList> rows{wrapped(title, titleFont())};
    const QFont font = lineFont();
    for (const QString& line : lines)
        rows.push_back(wrapped(line, font));
    return rows;
}

ChartTooltipLayout ChartTooltip::layout() const
{
    const std::vector<QStringList> shown = shownRows();
    std::vector<QSizeF> rows;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QFont font = i == 0 ? titleFont() : lineFont();
        double width = 0.0;
        for (const QString& text : shown[i])
            width = std::max(width, ChartText::width(font, text));
        // One row holds all the lines its text wraps onto, so a text on two lines gets twice the
        // line height and no row gap in between.
        rows.emplace_back(width, ChartText::lineHeight(font) * static_cast<double>(shown[i].size()));
    }
    return ChartTooltipLayout::compute(rows);
}

void ChartTooltip::paint(QPainter& painter, QPointF topLeft) const
{
    const ChartTooltipLayout card = layout();
    // Must come from the same title and lines as the layout above: the loop below uses one index
    // for both lists.
    const std::vector<QStringList> shown = shownRows();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(topLeft);
    const QRectF bounds(QPointF(0, 0), card.size);
    painter.fillPath(continuousRoundedRect(bounds, tooltipRadius), Theme::color(ThemeColor::elevated));
    painter.setPen(QPen(Theme::color(ThemeColor::border), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the inset of 0.5 keeps the whole stroke inside the
    // card; the radius shrinks with it to follow the filled corner.
    painter.drawPath(continuousRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), tooltipRadius - 0.5));

    for (size_t i = 0; i < card.rows.size(); ++i) {
        const QFont font = i == 0 ? titleFont() : lineFont();
        const double lineHeight = ChartText::lineHeight(font);
        painter.setFont(font);
        painter.setPen(Theme::color(i == 0 ? ThemeColor::text : ThemeColor::muted));
        QRectF row = card.rows[i];
        // The layout's row covers all wrapped lines; it is cut to one line here and moved down
        // after each.
        row.setHeight(lineHeight);
        for (const QString& text : shown[i]) {
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             TextFit::elided(font, text, row.width()));
            row.translate(0, lineHeight);
        }
    }
    painter.restore();
}

ChartTooltipOverlay::ChartTooltipOverlay(QWidget* window) : QWidget(window)
{
    // Without this, a card lying over the chart would take the pointer from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // Colours are looked up while painting, so a repaint is enough to pick up the new appearance.
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void ChartTooltipOverlay::setTooltip(const ChartTooltip& tooltip)
{
    tooltip_ = tooltip;
    const QSizeF size = tooltip_.size();
    // Widgets have whole sizes; rounding up keeps the right and bottom border from being cut off.
    resize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    update();
}

void ChartTooltipOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    tooltip_.paint(painter, QPointF(0, 0));
}

namespace {

// Calls `moved` whenever the chart or an ancestor of it below the window moves or is resized: the
// overlay lives in the window, so it has to follow.
class AncestorFollower : public QObject {
public:
    AncestorFollower(QWidget* chart, std::function<void()> moved) : moved_(std::move(moved))
    {
        // The window itself is left out: the overlay is its child, so moving the window carries
        // the overlay along.
        for (QWidget* widget = chart; widget && !widget->isWindow(); widget = widget->parentWidget())
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            moved_();
        // False lets the watched widget handle the event as usual.
        return false;
    }

private:
    std::function<void()> moved_;
};

} // namespace

ChartTooltipPopup::ChartTooltipPopup(QWidget* chart) : chart_(chart) {}

ChartTooltipPopup::~ChartTooltipPopup()
{
    // The window owns the overlay as its parent and may have deleted it already; the QPointer is
    // then null and the delete does nothing.
    delete overlay_.data();
}

void ChartTooltipPopup::show(const ChartTooltip& tooltip, QPointF topLeft)
{
    QWidget* window = chart_->window();
    // Also true when an earlier overlay was destroyed together with its window.
    if (!overlay_)
        overlay_ = new ChartTooltipOverlay(window);
    else if (overlay_->parentWidget() != window)
        overlay_->setParent(window);
    // An unchanged card is only moved, which saves wrapping and measuring its text again.
    if (overlay_->tooltip() != tooltip || overlay_->size().isEmpty())
        overlay_->setTooltip(tooltip);
    // Kept in the chart's coordinates, so that place() can map it anew after the chart has moved.
    inChart_ = QPoint(static_cast<int>(std::round(topLeft.x())), static_cast<int>(std::round(topLeft.y())));
    if (!follower_)
        follower_ = std::make_unique<AncestorFollower>(chart_, [this] { place(); });
    place();
    overlay_->raise();
    // Needed after a change of window too, since setParent hides the widget.
    overlay_->show();
}

void ChartTooltipPopup::place()
{
    if (!overlay_)
        return;
    QWidget* window = chart_->window();
    // After the chart changes window, the overlay stays put until the next show() reparents it;
    // positions in the new window mean nothing in the old one.
    if (overlay_->parentWidget() == window)
        overlay_->move(window == chart_ ? inChart_ : chart_->mapTo(window, inChart_));
}

void ChartTooltipPopup::hide()
{
    if (overlay_)
        overlay_->hide();
}

ChartTooltipOverlay* ChartTooltipPopup::visibleOverlay() const
{
    // isHidden() reports an explicit hide, so the overlay still counts while only its window is
    // out of sight.
    return overlay_ && !overlay_->isHidden() ? overlay_.data() : nullptr;
}

} // namespace vantrel

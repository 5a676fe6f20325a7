/*
 * Draws the radar and answers the pointer and the keyboard on it. `setPoints` ranks the points
 * into `placed_` and measures their names; dot geometry is worked out afresh from these and the
 * widget's size whenever it is needed, while the costlier name places are cached in `labels_`.
 * `placed_`, `nameSizes_`, the result of `dots()` and the name places share one index, whereas the
 * keyboard counts only the drawn dots. A click or key press only emits `selectionRequested`; the
 * outline moves once `setSelected` is called.
 */
#include "ui/charts/RadarCanvas.h"

#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/LabelPlacement.h"
#include "ui/style/Theme.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vantrel {

namespace {

constexpr int spokes = 6;
constexpr double markWidth = RadarGeometry::markWidth;
constexpr double leaderWidth = 0.8;

QFont nameFont()
{
    return ChartText::system(ChartText::markNamePixels);
}

QFont markFont()
{
    return TextStyles::font(TextStyle::caption2);
}

// The rank marks with their centres: "#1" just above the centre, "#30" above the outer ring.
std::vector<std::pair<QString, QPointF>> rankMarks(const RadarGeometry::Frame& frame)
{
    // The first dot of the spiral sits at 0.22 of the radius straight above the centre, so "#1" at
    // 0.1 falls between the two.
    return {{QStringLiteral("#1"), frame.centre + QPointF(0, -0.1 * frame.maxR)},
            {QStringLiteral("#30"), frame.centre + QPointF(0, -frame.maxR - 12)}};
}

} // namespace

// The index `keys_` hands to these callbacks is a position among the drawn dots, so each goes
// through `drawnDots()` to reach `placed_`. If placed dots 0 and 2 are drawn and 1 is not, key
// index 1 means placed dot 2. `setPoints` is left to the body because it resets `keys_`, which
// must exist by then.
RadarCanvas::RadarCanvas(std::vector<RadarPoint> points, std::optional<QString> selected, QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)),
      keys_(*this,
            {[this] { return static_cast<int>(drawnDots().size()); },
             [this](int index) {
                 // Every dot's mark stands clear of a resonance ring, the widest mark a dot may have.
                 const RadarDotGeometry dot = dots()[drawnDots()[static_cast<size_t>(index)]];
                 const double half = (dot.diameter + 8.0 + markWidth) / 2.0;
                 return QRectF(dot.centre - QPointF(half, half), QSizeF(2 * half, 2 * half));
             },
             [this](int index) { return helpText(placed_[drawnDots()[static_cast<size_t>(index)]].point); },
             [this](int index) {
                 const RadarPoint& point = placed_[drawnDots()[static_cast<size_t>(index)]].point;
                 emit selectionRequested(tappedSelection(selected_, point.thscode));
             },
             {},
             {},
             [this](int index) { return placed_[drawnDots()[static_cast<size_t>(index)]].point.thscode == selected_; }})
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Colours are looked up while painting, so a repaint is enough to take up a new appearance.
    Theme::onAppearanceChanged(this, [this] { update(); });
    setPoints(std::move(points));
}

// The names are measured in ranked order, after `placed`, which drops points without a rank;
// measuring the input instead would give dots the wrong sizes. The cached places and the
// keyboard's position both refer to the old dots, so both are reset.
void RadarCanvas::setPoints(std::vector<RadarPoint> points)
{
    placed_ = RadarGeometry::placed(points);
    const QFont font = nameFont();
    nameSizes_.clear();
    for (const RadarPlacedPoint& entry : placed_)
        nameSizes_.push_back(ChartText::size(font, entry.point.name));
    labels_.reset();
    keys_.reset();
    update();
}

// Both the old and the new selection need repainting, hence the exchange that keeps the old one.
// The name places stay cached, as they do not depend on the selection.
void RadarCanvas::setSelected(std::optional<QString> selected)
{
    if (selected == selected_)
        return;
    const std::optional<QString> previous = std::exchange(selected_, std::move(selected));
    updateDots({previous, selected_});
}

// Serves both to request a repaint and to decide in `paintEvent` whether a dot needs drawing, so
// it has to cover everything that a selection changes, the name's colour included. Too small a
// rectangle would leave parts of an old outline on screen.
QRect RadarCanvas::paintedBounds(std::size_t index, const RadarDotGeometry& dot) const
{
    // The widest mark is the accent ring, its stroke straddling a circle 8 points wider than the dot.
    const double mark = dot.diameter + 8.0 + markWidth;
    QRectF bounds(dot.centre - QPointF(mark / 2.0, mark / 2.0), QSizeF(mark, mark));
    if (const auto& label = labelPlaces()[index]) {
        bounds = bounds.united(label->box);
        // A leader may run upwards or to the left, which gives a rectangle of negative size until
        // it is normalized.
        if (label->leader)
            bounds = bounds.united(QRectF(label->leader->p1(), label->leader->p2()).normalized());
    }
    // Two pixels more on every side for the antialiased edges.
    return bounds.toAlignedRect().adjusted(-2, -2, 2, 2);
}

std::vector<std::pair<std::size_t, QRectF>> RadarCanvas::labelBoxes() const
{
    std::vector<std::pair<std::size_t, QRectF>> boxes;
    const auto& places = labelPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i])
            boxes.emplace_back(i, places[i]->box);
    return boxes;
}

std::vector<std::pair<std::size_t, QLineF>> RadarCanvas::leaders() const
{
    std::vector<std::pair<std::size_t, QLineF>> lines;
    const auto& places = labelPlaces();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i] && places[i]->leader)
            lines.emplace_back(i, *places[i]->leader);
    return lines;
}

// Fills `labels_` on the first call after a reset. The places depend on the points, the name sizes
// and the widget's size, so code that changes any of these must reset `labels_`, as `setPoints`
// and `resizeEvent` do. The returned reference lasts only until the next reset.
const std::vector<std::optional<PlacedLabel>>& RadarCanvas::labelPlaces() const
{
    if (labels_)
        return *labels_;
    labels_ = RadarGeometry::nameBoxes(placed_, dots(), nameSizes_, rankMarkBoxes(), QSizeF(size()),
                                       2.0 * ChartText::lineHeight(nameFont()));
    return *labels_;
}

// Takes the marks from the same `rankMarks` and font as `paintGrid`, so the boxes the names avoid
// match the text that is painted.
std::vector<QRectF> RadarCanvas::rankMarkBoxes() const
{
    const QFont font = markFont();
    std::vector<QRectF> boxes;
    for (const auto& [text, centre] : rankMarks(RadarGeometry::frameFor(QSizeF(size())))) {
        const QSizeF mark = ChartText::size(font, text);
        boxes.emplace_back(centre - QPointF(mark.width() / 2.0, mark.height() / 2.0), mark);
    }
    return boxes;
}

// An empty optional among the codes equals no point's code, so selecting from nothing, or clearing
// the selection, repaints one dot only.
void RadarCanvas::updateDots(std::initializer_list<std::optional<QString>> thscodes)
{
    const std::vector<RadarDotGeometry> geometry = dots();
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (std::find(thscodes.begin(), thscodes.end(), placed_[i].point.thscode) != thscodes.end())
            update(paintedBounds(i, geometry[i]));
}

// Computed anew on each call, so loops take one copy first instead of calling this for every dot.
std::vector<RadarDotGeometry> RadarCanvas::dots() const
{
    return RadarGeometry::dots(placed_, nameSizes_, QSizeF(size()));
}

// Position in the result is the keyboard's index and the value there is the index into `placed_`.
std::vector<std::size_t> RadarCanvas::drawnDots() const
{
    const std::vector<RadarDotGeometry> geometry = dots();
    std::vector<std::size_t> drawn;
    for (std::size_t i = 0; i < geometry.size(); ++i)
        if (geometry[i].drawn)
            drawn.push_back(i);
    return drawn;
}

// Hover texts are built when asked for and pick up the new title by themselves. The accessible
// name was set earlier from the old title, so it is rebuilt if the keyboard stands on a dot.
void RadarCanvas::setHeatTitle(const QString& title)
{
    heatTitle_ = title;
    if (const auto reached = keys_.current())
        setAccessibleName(helpText(placed_[drawnDots()[static_cast<size_t>(*reached)]].point));
}

QString RadarCanvas::helpText(const RadarPoint& point) const
{
    QString text = point.name + QLatin1Char(' ') + heatTitle_ + QLatin1Char(' ') + ChartText::number(point.heat);
    if (point.anomalyTag)
        text += QStringLiteral(" · ") + *point.anomalyTag;
    return text;
}

std::optional<QString> RadarCanvas::helpTextAt(QPointF position) const
{
    const auto dot = dotAt(position);
    if (!dot)
        return std::nullopt;
    return helpText(placed_[static_cast<size_t>(*dot)].point);
}

QSize RadarCanvas::sizeHint() const
{
    return QSize(600, 440);
}

// Returns an index into `placed_`, not a keyboard index.
std::optional<int> RadarCanvas::dotAt(QPointF position) const
{
    return RadarGeometry::dotAt(dots(), position);
}

void RadarCanvas::paintGrid(QPainter& painter, const RadarGeometry::Frame& frame) const
{
    const QColor border = Theme::color(ThemeColor::border);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, 1));
    for (const double share : {0.25, 0.5, 0.75, 1.0})
        painter.drawEllipse(frame.centre, frame.maxR * share, frame.maxR * share);
    painter.setPen(QPen(Theme::color(Tint(ThemeColor::border, 0.7)), 1));
    for (int j = 0; j < spokes; ++j) {
        // The quarter turn taken off makes the first spoke point straight up; the next, at 60 - 90
        // = -30 degrees, points up and to the right, as y grows downwards.
        const double angle = 2.0 * std::numbers::pi * j / spokes - std::numbers::pi / 2.0;
        painter.drawLine(frame.centre, frame.centre + QPointF(std::cos(angle), std::sin(angle)) * frame.maxR);
    }
    const QFont font = markFont();
    const QColor muted = Theme::color(ThemeColor::muted);
    const double half = ChartText::lineHeight(font) / 2.0;
    // The text hangs from half a line above its centre, which leaves it centred on that point
    // vertically.
    for (const auto& [text, centre] : rankMarks(frame))
        ChartPaint::textBelow(painter, centre - QPointF(0, half), text, font, muted);
}

// Paints from back to front: grid, dots, leaders, names and last the keyboard's mark. Leaders and
// names have loops of their own so that a later dot cannot cover an earlier one's name. Dots go in
// rank order, so where two overlap the later rank is on top, and the hit test searches backwards
// to match.
void RadarCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const RadarGeometry::Frame frame = RadarGeometry::frameFor(QSizeF(size()));
    paintGrid(painter, frame);

    const QFont font = nameFont();
    const QColor accent = Theme::color(ThemeColor::accent);
    const QColor text = Theme::color(ThemeColor::text);
    const QColor muted = Theme::color(ThemeColor::muted);
    const std::vector<RadarDotGeometry> geometry = dots();
    for (size_t i = 0; i < placed_.size(); ++i) {
        const RadarPoint& point = placed_[i].point;
        const RadarDotGeometry& dot = geometry[i];
        // A repaint of a few dots leaves the others, whose names would be shaped for nothing.
        if (!dot.drawn || !event->region().intersects(paintedBounds(i, dot)))
            continue;
        if (point.resonance)
            ChartPaint::ring(painter, dot.centre, dot.diameter + 8.0, markWidth, accent);
        ChartPaint::disc(painter, dot.centre, dot.diameter, Theme::color(RadarGeometry::trendColor(point.trend)));
        // Drawn after the disc, since the outline follows the disc's edge and the fill would
        // otherwise cover its inner half.
        if (selected_ == point.thscode)
            ChartPaint::ring(painter, dot.centre, dot.diameter, markWidth, text);
    }
    // The names over every dot, a thin line joining one that stands off to its dot.
    painter.setPen(QPen(muted, leaderWidth));
    // A level or upright leader has a rectangle without height or width, which might intersect
    // nothing; a pixel more on each side gives it an area and covers the stroke.
    for (const auto& [index, leader] : leaders())
        if (event->region().intersects(
                QRectF(leader.p1(), leader.p2()).normalized().toAlignedRect().adjusted(-1, -1, 1, 1)))
            painter.drawLine(leader);
    for (const auto& [index, box] : labelBoxes()) {
        if (!event->region().intersects(box.toAlignedRect()))
            continue;
        const RadarPoint& point = placed_[index].point;
        ChartPaint::textAbove(painter, LabelPlacement::textBottom(box), point.name, font,
                              selected_ == point.thscode ? text : muted);
    }
    // Last, so that no dot or name hides where the keyboard stands.
    keys_.paintMark(painter);
}

// The name places hold for one size only. Dots are not cached and need no reset.
void RadarCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    labels_.reset();
}

void RadarCanvas::mousePressEvent(QMouseEvent* event)
{
    tap_.press(
        *event, [this](QPointF position) { return dotAt(position); });
}

// The tapped index comes from `dotAt`, so it indexes `placed_` directly, without `drawnDots()`.
void RadarCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto tapped = tap_.release(*event, [this](QPointF position) { return dotAt(position); }))
        emit selectionRequested(tappedSelection(selected_, placed_[static_cast<size_t>(*tapped)].point.thscode));
}

// The first handler to return true ends the chain. `QWidget::event` must stay last as the
// fallback, because it is what passes events on to the paint, resize and mouse handlers above.
bool RadarCanvas::event(QEvent* event)
{
    return keys_.handle(event) ||
        answerItemToolTip(
               this, event, [this](QPointF position) { return helpTextAt(position); }) ||
        QWidget::event(event);
}

} // namespace vantrel

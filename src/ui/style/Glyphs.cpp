/*
 * Draws a fixed set of named symbols as vector shapes and hands them out as direct painting,
 * pixmaps, icons or a small widget. A name is looked up in one table that leads to a drawing
 * function working in 24-unit coordinates; Glyphs::paint fits those coordinates to the requested
 * box and runs the function. Pixmaps, icons and the widget end in that same call, so a symbol has
 * one shape however it is shown. Knocked-out details come from path subtraction or a clip, never
 * from painting a background colour, so whatever lies behind shows through.
 */
#include "ui/style/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace vantrel {
namespace {

constexpr qreal grid = 24.0;
// In grid units, so lines scale with the glyph: 1.8 becomes 1.2 pixels when the glyph is painted
// 16 pixels wide.
constexpr qreal strokeWidth = 1.8;

// A glyph paints on the 24-unit grid; the painter is already scaled and carries the colour as its brush.
using GlyphPainter = std::function<void(QPainter&, const QColor&)>;

QPen linePen(const QColor& color, qreal width = strokeWidth)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void strokePath(QPainter& painter, const QColor& color, const QPainterPath& path, qreal width = strokeWidth)
{
    painter.setPen(linePen(color, width));
    // A fillPath() before this leaves its colour as the brush. radioWaves() fills its dot first,
    // and without this line its open arcs would be filled too.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void fillPath(QPainter& painter, const QColor& color, const QPainterPath& path)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
}

// The points joined by straight lines and left open. An empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        // The first point has to be a move: a fresh path stands at (0, 0), and a line from there
        // would show as a stray stroke.
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The outline a stroke of `path` covers, for knocking shapes out of filled glyphs.
QPainterPath strokeArea(const QPainterPath& path, qreal width = strokeWidth)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath arrowShaft(qreal fromX, qreal toX)
{
    // The barbs lie behind the tip, against the direction of travel. From 20 to 4 the direction is
    // -1, so they start at x = 4 + 6.5 = 10.5; from 4 to 20 they start at 13.5.
    const qreal direction = toX > fromX ? 1 : -1;
    QPainterPath path = polyline({{fromX, 12}, {toX, 12}});
    // addPath() begins a new subpath, so no line joins the shaft's end to the first barb.
    path.addPath(polyline({{toX - direction * 6.5, 5.5}, {toX, 12}, {toX - direction * 6.5, 18.5}}));
    return path;
}

void chevron(QPainter& painter, const QColor& color, bool left)
{
    const qreal tip = left ? 8.0 : 16.0;
    const qreal back = left ? 15.5 : 8.5;
    strokePath(painter, color, polyline({{back, 4.5}, {tip, 12}, {back, 19.5}}), 2.2);
}

void documents(QPainter& painter, const QColor& color)
{
    const QRectF front(4, 7.5, 11, 14);
    const QRectF back(9, 2.5, 11, 14);
    QPainterPath frontPath;
    frontPath.addRoundedRect(front, 2.2, 2.2);
    QPainterPath backPath;
    backPath.addRoundedRect(back, 2.2, 2.2);
    strokePath(painter, color, frontPath);
    painter.save();
    QPainterPath visible;
    visible.addRect(0, 0, grid, grid);
    QPainterPath hidden;
    // The front sheet grown by 1.6 on each side. Its stroke reaches 0.9 outwards, which leaves a
    // gap of 0.7 before the back sheet's outline begins.
    hidden.addRoundedRect(front.adjusted(-1.6, -1.6, 1.6, 1.6), 3, 3);
    // The back sheet may paint only outside the grown front sheet, so it seems to lie behind
    // without anything being erased. The clip has to go again before the next drawing, hence the
    // save and restore.
    painter.setClipPath(visible.subtracted(hidden));
    strokePath(painter, color, backPath);
    painter.restore();
}

void gear(QPainter& painter, const QColor& color)
{
    constexpr int teeth = 8;
    constexpr qreal outer = 10.5;
    constexpr qreal inner = 7.9;
    const QPointF centre(12, 12);
    QPolygonF outline;
    for (int tooth = 0; tooth < teeth; ++tooth) {
        const qreal base = 2 * std::numbers::pi * tooth / teeth;
        const qreal step = 2 * std::numbers::pi / teeth;
        // Four points a tooth, at fractions of the 45 degree step: the foot at 13.5 degrees either
        // side of the tooth's middle on the inner radius, the top at 7.65 degrees either side on
        // the outer one. Going from negative to positive keeps the outline in order around the
        // centre.
        for (const auto& [fraction, radius] : {std::pair{-0.30, inner}, {-0.17, outer}, {0.17, outer}, {0.30, inner}}) {
            const qreal angle = base + fraction * step;
            outline << centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        }
    }
    QPainterPath body;
    body.addPolygon(outline);
    body.closeSubpath();
    // The polygon runs straight from one tooth's foot to the next; the disc, slightly larger than
    // the inner radius, rounds those gaps. The hub is cut out after the union, or the disc would
    // fill it again.
    body = body.united(circle(centre, inner + 0.2));
    fillPath(painter, color, body.subtracted(circle(centre, 3.4)));
}

void cylinderSplit(QPainter& painter, const QColor& color)
{
    constexpr qreal left = 4, right = 20, rimHeight = 5.5;
    QPainterPath path;
    path.addEllipse(QRectF(left, 2.5, right - left, rimHeight));
    // The split and the bottom are the front halves of the same rim.
    for (const qreal centreY : {12.0, 18.75}) {
        const QRectF rim(left, centreY - rimHeight / 2, right - left, rimHeight);
        // Moves to the rim's left end without drawing; arcTo() alone would join the previous shape
        // to it with a line.
        path.arcMoveTo(rim, 180);
        // Qt counts angles counter-clockwise from three o'clock, so 180 degrees onwards from 180
        // runs from the left end through the bottom to the right end.
        path.arcTo(rim, 180, 180);
    }
    // The sides start at 5.25, the middle of the top ellipse (2.5 + 5.5 / 2), and end at the
    // middle of the lowest rim, where the arcs have their ends.
    path.moveTo(left, 5.25);
    path.lineTo(left, 18.75);
    path.moveTo(right, 5.25);
    path.lineTo(right, 18.75);
    strokePath(painter, color, path);
}

void clockwiseArrow(QPainter& painter, const QColor& color)
{
    const QRectF ring(4.5, 5, 15, 15);
    QPainterPath arc;
    arc.arcMoveTo(ring, 50);
    // A negative sweep runs clockwise: from 50 degrees by -320 to -270, which is the top of the
    // ring at (12, 5). The 40 degrees left open are the gap in front of the head.
    arc.arcTo(ring, 50, -320);
    strokePath(painter, color, arc);
    // The head sits at the top, pointing along the clockwise direction.
    const QPointF end = arc.currentPosition();
    strokePath(painter, color, polyline({end + QPointF(-3.6, -3.2), end, end + QPointF(-3.4, 3.4)}));
}

void arrowUpCircleFill(QPainter& painter, const QColor& color)
{
    QPainterPath arrow = polyline({{12, 17.5}, {12, 6.5}});
    arrow.addPath(polyline({{7.2, 11.2}, {12, 6.5}, {16.8, 11.2}}));
    // The arrow is widened to an area and taken out of the disc, so it is a hole and not a second
    // colour.
    fillPath(painter, color, circle({12, 12}, 10.5).subtracted(strokeArea(arrow, 2.2)));
}

void xmarkCircle(QPainter& painter, const QColor& color)
{
    QPainterPath cross = polyline({{8.3, 8.3}, {15.7, 15.7}});
    cross.addPath(polyline({{15.7, 8.3}, {8.3, 15.7}}));
    strokePath(painter, color, circle({12, 12}, 9.8));
    strokePath(painter, color, cross);
}

void ecgWave(QPainter& painter, const QColor& color)
{
    strokePath(
        painter, color,
        polyline(
            {{1.5, 12.5}, {6.5, 12.5}, {8.5, 8.5}, {11, 19}, {13.8, 4}, {16.2, 15.5}, {17.8, 12.5}, {22.5, 12.5}}));
}

void connectedTriangle(QPainter& painter, const QColor& color)
{
    const QPointF top(12, 4), left(4, 19), right(20, 19);
    QPen dotted = linePen(color, 1.5);
    // Dash lengths count in pen widths: at 1.5 a dash is 0.15 units and a gap 3.3. The round caps
    // turn each tiny dash into a dot.
    dotted.setDashPattern({0.1, 2.2});
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF{top, left, right});
    // Drawn after the dotted lines, so the discs cover their ends at the corners.
    for (const QPointF& corner : {top, left, right})
        fillPath(painter, color, circle(corner, 2.8));
}

void radioWaves(QPainter& painter, const QColor& color)
{
    fillPath(painter, color, circle({12, 12}, 2.4));
    QPainterPath waves;
    for (const qreal radius : {5.5, 9.5}) {
        const QRectF ring(12 - radius, 12 - radius, 2 * radius, 2 * radius);
        // Each radius gives two arcs of 80 degrees, one centred on the left (140 to 220) and one
        // on the right (-40 to 40).
        waves.arcMoveTo(ring, 140);
        waves.arcTo(ring, 140, 80);
        waves.arcMoveTo(ring, -40);
        waves.arcTo(ring, -40, 80);
    }
    strokePath(painter, color, waves);
}

void xyChart(QPainter& painter, const QColor& color)
{
    strokePath(painter, color, polyline({{3.5, 2.5}, {3.5, 20.5}, {21.5, 20.5}}));
    strokePath(painter, color, polyline({{6.5, 16.5}, {10.5, 10.5}, {14, 13.5}, {20, 5.5}}));
}

void eyeWithBadge(QPainter& painter, const QColor& color)
{
    QPainterPath badge;
    badge.addPolygon(QPolygonF{QPointF(18, 12), QPointF(23.5, 22), QPointF(12.5, 22)});
    badge.closeSubpath();
    // The stroke alone covers only a band along the badge's edge; the union adds the inside. The
    // result is the badge with a margin of 1.6 around it.
    QPainterPath keepOut = strokeArea(badge, 3.2).united(badge);

    QPainterPath eye;
    eye.moveTo(1.5, 10);
    eye.cubicTo(5, 3.5, 15.5, 3.5, 19, 10);
    eye.cubicTo(15.5, 16.5, 5, 16.5, 1.5, 10);
    eye.closeSubpath();

    painter.save();
    QPainterPath visible;
    visible.addRect(0, 0, grid, grid);
    // Holds for the eye and its pupil only. The badge lies wholly within the kept-out area, so it
    // can be drawn only after the restore.
    painter.setClipPath(visible.subtracted(keepOut));
    strokePath(painter, color, eye);
    fillPath(painter, color, circle({10.25, 10}, 2.9));
    painter.restore();

    QPainterPath mark = polyline({{18, 15.3}, {18, 18.2}});
    QPainterPath dot = circle({18, 20.3}, 0.85);
    // The exclamation mark is cut out of the badge as two holes, the widened bar and the dot.
    fillPath(painter, color, badge.subtracted(strokeArea(mark, 1.5)).subtracted(dot));
}

void hexagonGrid(QPainter& painter, const QColor& color)
{
    const QPointF centre(12, 12);
    strokePath(painter, color, circle(centre, 10));
    painter.save();
    // The ring's stroke reaches inwards to 9.1, so cells cut off at 9.2 end beneath it, with no
    // gap and nothing showing outside.
    painter.setClipPath(circle(centre, 9.2));
    constexpr qreal side = 3.0;
    const qreal width = std::sqrt(3.0) * side;
    QPainterPath cells;
    for (int row = -3; row <= 3; ++row) {
        for (int column = -3; column <= 3; ++column) {
            // Rows lie 4.5 apart and cells about 5.2; odd rows shift by half a cell so that the
            // hexagons interlock. The test is != 0 because -3 % 2 is -1 in C++. Three rows and
            // columns either way reach past the clip.
            const QPointF cell = centre + QPointF(column * width + (row % 2 != 0 ? width / 2 : 0), row * 1.5 * side);
            QPolygonF hexagon;
            for (int corner = 0; corner < 6; ++corner) {
                const qreal angle = std::numbers::pi / 6 + corner * std::numbers::pi / 3;
                hexagon << cell + QPointF(std::cos(angle) * side, std::sin(angle) * side);
            }
            cells.addPolygon(hexagon);
            cells.closeSubpath();
        }
    }
    strokePath(painter, color, cells, 1.1);
    painter.restore();
}

void banknote(QPainter& painter, const QColor& color)
{
    QPainterPath note;
    note.addRoundedRect(QRectF(1.8, 6, 20.4, 12), 2.2, 2.2);
    strokePath(painter, color, note);
    strokePath(painter, color, circle({12, 12}, 3));
    fillPath(painter, color, circle({5.6, 12}, 1.1).united(circle({18.4, 12}, 1.1)));
}

void stethoscope(QPainter& painter, const QColor& color)
{
    QPainterPath tubes;
    tubes.moveTo(5.5, 3);
    tubes.lineTo(5.5, 8.5);
    tubes.cubicTo(5.5, 15, 15.5, 15, 15.5, 8.5);
    tubes.lineTo(15.5, 3);
    // The second tube starts at the lowest point of the first one's curve and ends at 15.2, the
    // lower edge of the chest piece (12.8 + 2.4).
    tubes.moveTo(10.5, 13.4);
    tubes.lineTo(10.5, 16.5);
    tubes.cubicTo(10.5, 21.5, 18.5, 21.5, 18.5, 16.5);
    tubes.lineTo(18.5, 15.2);
    strokePath(painter, color, tubes);
    strokePath(painter, color, circle({18.5, 12.8}, 2.4));
    fillPath(painter, color, circle({5.5, 2.8}, 1.4).united(circle({15.5, 2.8}, 1.4)));
}

// Built on the first call and shared from then on. A new glyph needs only an entry here, with a
// function that draws within 0 to 24 on both axes; names(), contains() and paint() all read this
// table.
const std::map<QString, GlyphPainter>& glyphTable()
{
    static const std::map<QString, GlyphPainter> table{
        {QStringLiteral("chevron.left"), [](QPainter& p, const QColor& c) { chevron(p, c, true); }},
        {QStringLiteral("chevron.right"), [](QPainter& p, const QColor& c) { chevron(p, c, false); }},
        {QStringLiteral("doc.on.doc"), documents},
        {QStringLiteral("checkmark"),
         [](QPainter& p, const QColor& c) {
             strokePath(p, c, polyline({{4.5, 12.5}, {9.8, 18}, {19.5, 6}}), 2.4);
         }},
        {QStringLiteral("gearshape"), gear},
        {QStringLiteral("cylinder.split.1x2"), cylinderSplit},
        {QStringLiteral("arrow.clockwise"), clockwiseArrow},
        {QStringLiteral("arrow.left"), [](QPainter& p, const QColor& c) { strokePath(p, c, arrowShaft(20, 4)); }},
        {QStringLiteral("arrow.right"), [](QPainter& p, const QColor& c) { strokePath(p, c, arrowShaft(4, 20)); }},
        {QStringLiteral("arrow.up.circle.fill"), arrowUpCircleFill},
        {QStringLiteral("xmark.circle"), xmarkCircle},
        {QStringLiteral("waveform.path.ecg"), ecgWave},
        {QStringLiteral("point.3.connected.trianglepath.dotted"), connectedTriangle},
        {QStringLiteral("dot.radiowaves.left.and.right"), radioWaves},
        {QStringLiteral("chart.xyaxis.line"), xyChart},
        {QStringLiteral("eye.trianglebadge.exclamationmark"), eyeWithBadge},
        {QStringLiteral("circle.hexagongrid"), hexagonGrid},
        {QStringLiteral("banknote"), banknote},
        {QStringLiteral("stethoscope"), stethoscope},
    };
    return table;
}

} // namespace

QStringList Glyphs::names()
{
    // The map is ordered by key, so the names come out sorted, not in the order of the table.
    QStringList names;
    for (const auto& [name, painter] : glyphTable())
        names << name;
    return names;
}

bool Glyphs::contains(const QString& name)
{
    return glyphTable().contains(name);
}

bool Glyphs::paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color)
{
    const auto found = glyphTable().find(name);
    // An unknown name returns before the painter is touched.
    if (found == glyphTable().end())
        return false;
    const qreal side = std::min(box.width(), box.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the square on the longer side: a box 40 by 20 at the origin gives a side of 20 and
    // an offset of (10, 0). The translation comes before the scale, so it counts in the caller's
    // units.
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / grid, side / grid);
    found->second(painter, color);
    painter.restore();
    return true;
}

QPixmap Glyphs::pixmap(const QString& name, const QColor& color, int pixelSize, qreal devicePixelRatio)
{
    // 16 logical pixels at a ratio of 1.5 make 24 device pixels. At least 1, since a pixmap of
    // size 0 is null and cannot be painted on.
    const int device = qMax(1, qRound(pixelSize * devicePixelRatio));
    QPixmap pixmap(device, device);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        // The result is not used: an unknown name leaves the pixmap fully transparent.
        paint(painter, name, QRectF(0, 0, device, device), color);
    }
    // Set only after painting. With the ratio set earlier the painter would work in logical
    // pixels, and a box given in device pixels would overshoot the pixmap.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon Glyphs::icon(const QString& name, Tint color, int pixelSize)
{
    QIcon icon;
    // One rendering for ordinary screens and one for doubled ones. The colours are fixed into the
    // pixels here, so an icon made earlier does not follow a later change of theme.
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(pixmap(name, Theme::color(color), pixelSize, ratio), QIcon::Normal);
        icon.addPixmap(pixmap(name, Theme::color(ThemeColor::disabled), pixelSize, ratio), QIcon::Disabled);
    }
    return icon;
}

GlyphView::GlyphView(QString name, Tint color, int pixelSize, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), color_(color)
{
    setFixedSize(pixelSize, pixelSize);
    setAttribute(Qt::WA_TranslucentBackground);
    // A repaint is enough, because color_ keeps the tint and paintEvent() turns it into a colour
    // each time.
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void GlyphView::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    update();
}

void GlyphView::setColor(Tint color)
{
    if (color_ == color)
        return;
    color_ = color;
    update();
}

void GlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Glyphs::paint(painter, name_, rect(), Theme::color(color_));
}

} // namespace vantrel

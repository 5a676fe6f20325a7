/*
 * Draws a fund-flow graph as one cached image and answers clicks, hovering and arrow keys by
 * looking nodes up in it. State is kept in layers: layout_ and edgeStrokes_ belong to a graph,
 * stock limit and size, scene_ adds the selection, and picture_ adds the colours. A change drops
 * the layers it touches, and scene() and picture() rebuild them when next asked. The course of the
 * edges comes from a pool thread through prepareEdges() and adoptEdges(), or is worked out inside
 * picture() for a small graph.
 */
#include "ui/charts/TopologyCanvas.h"

#include "ui/charts/ChartPaint.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/EdgeRaster.h"
#include "ui/style/Theme.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QThreadPool>

#include <memory>

#include <cmath>
#include <map>

namespace vantrel {

namespace {

constexpr int amountPixels = 9;
constexpr double outlineWidth = 2.0;
constexpr double amountGap = 4.0; // between a name and its amount on one line
// Fewer edges than this are worked out at once, in the paint: they cost a few milliseconds at most,
// and the chart never shows without them.
constexpr size_t edgesWorthAWorker = 200;

QFont labelFont(TopologyGraph::NodeKind kind)
{
    const QFont::Weight weight = kind == TopologyGraph::NodeKind::stock ? QFont::Normal : QFont::Medium;
    return ChartText::system(ChartText::nodeLabelPixels, weight);
}

QFont amountFont()
{
    return ChartText::system(amountPixels, QFont::Normal, Digits::tabular);
}

// One premultiplied colour per edge, in the edges' order. picture() also compares this list with
// the colours a prepared layer was made with.
std::vector<QRgb> edgeColors(const std::vector<TopologyEdgeStroke>& edges)
{
    std::vector<QRgb> colors;
    colors.reserve(edges.size());
    for (const TopologyEdgeStroke& edge : edges)
        colors.push_back(qPremultiply(Theme::color(Tint(edge.color, edge.opacity)).rgba()));
    return colors;
}

// Scaled to device pixels: at a ratio of 2, an edge 1.5 wide from (10, 20) becomes 3 wide from
// (20, 40). The order must stay that of `edges`, since leftOver() gives indexes into it.
std::vector<EdgeRaster::Curve> edgeCurves(const std::vector<TopologyEdgeStroke>& edges, qreal pixelRatio)
{
    std::vector<EdgeRaster::Curve> curves;
    curves.reserve(edges.size());
    for (const TopologyEdgeStroke& edge : edges)
        curves.push_back({edge.start * pixelRatio, edge.end * pixelRatio, edge.width * pixelRatio});
    return curves;
}

// An empty size gives a null image, which picture() returns unpainted. A new QImage has undefined
// pixels, hence the fill.
QImage transparentImage(QSize pixels)
{
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// prepare() lays the text out in `font`, so that size() measures that font afterwards.
QStaticText shaped(const QString& text, const QFont& font)
{
    QStaticText result(text);
    result.setTextFormat(Qt::PlainText);
    result.setPerformanceHint(QStaticText::AggressiveCaching);
    result.prepare(QTransform(), font);
    return result;
}

// A name of 40.2 by 14 and an amount of 30 by 11.5 take 75 by 14 here (40.2 + 4 + 30, rounded up),
// against 41 by 26 stacked.
QSizeF oneLineSize(const QStaticText& name, const QStaticText& money)
{
    return QSizeF(std::ceil(name.size().width() + amountGap + money.size().width()),
                  std::ceil(std::max(name.size().height(), money.size().height())));
}

} // namespace

// The key callbacks take an index into scene().nodes, not into the graph, and read the scene when
// called, so they follow a new graph or size.
TopologyCanvas::TopologyCanvas(Graph graph, std::optional<QString> selected, int maxStocks, QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)), maxStocks_(maxStocks),
      keys_(
          *this,
          {[this] { return static_cast<int>(scene().nodes.size()); },
           [this](int index) {
               const ShownNode& shown = scene().nodes[static_cast<size_t>(index)];
               const QPointF centre = shown.row.dotCentre;
               return QRectF(centre.x() - shown.radius, centre.y() - shown.radius, 2 * shown.radius, 2 * shown.radius);
           },
           [this](int index) { return helpText(*scene().nodes[static_cast<size_t>(index)].node); },
           [this](int index) {
               emit selectionRequested(tappedSelection(selected_, scene().nodes[static_cast<size_t>(index)].node->id));
           },
           [this](std::optional<int> from, int arrow) { return arrowTarget(from, arrow); },
           {},
           [this](int index) { return scene().nodes[static_cast<size_t>(index)].node->id == selected_; }})
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The scene names theme colours without resolving them, so a new appearance needs a new
    // picture but no new layout.
    Theme::onAppearanceChanged(this, [this] {
        picture_ = QImage();
        update();
    });
    setGraph(std::move(graph));
}

// The scene points into graph_.nodes, so replacing the graph must end in invalidate().
void TopologyCanvas::setGraph(Graph graph)
{
    graph_ = std::move(graph);
    forgetPlaces();
    // Shaped when a node first shows: the stocks past the limit never do.
    texts_.assign(graph_.nodes.size(), std::nullopt);
    // Made once for all: a font is costly to make, and there are only two label weights.
    fonts_ = {labelFont(TopologyGraph::NodeKind::stock), labelFont(TopologyGraph::NodeKind::player), amountFont()};
    keys_.reset();
    invalidate();
}

// The reference points into texts_ and holds until setGraph() refills it. `size` is that of the
// two lines stacked.
const TopologyCanvas::NodeText& TopologyCanvas::text(size_t index) const
{
    std::optional<NodeText>& kept = texts_[index];
    if (!kept) {
        const Node& node = graph_.nodes[index];
        const QFont& label = node.kind == TopologyGraph::NodeKind::stock ? fonts_.stockLabel : fonts_.otherLabel;
        QStaticText name = shaped(node.label, label);
        QStaticText money = shaped(amountText(node), fonts_.amount);
        // The heights the lines really take, with the fallback font of Chinese names, not the primary font's.
        const QSizeF size(std::ceil(std::max(name.size().width(), money.size().width())),
                          std::ceil(name.size().height() + money.size().height()));
        kept = NodeText{label, std::move(name), std::move(money), size};
    }
    return *kept;
}

// Layout, edge course and running work stay. Work under way may bring a layer in the old colours,
// which picture() then renders again from the strokes.
void TopologyCanvas::setSelected(std::optional<QString> selected)
{
    selected_ = std::move(selected);
    invalidate();
}

void TopologyCanvas::setMaxStocks(int maxStocks)
{
    maxStocks_ = maxStocks;
    forgetPlaces();
    invalidate();
}

// Both callers follow this with invalidate() for the scene and picture. Dropping edgeWork_ does
// not stop the worker, which owns its promise and curves and finishes unheeded.
void TopologyCanvas::forgetPlaces()
{
    layout_.reset();
    edgeStrokes_.reset();
    edgeLayer_.reset();
    edgeWork_.reset();
}

void TopologyCanvas::prepareEdges(const std::vector<TopologyEdgeStroke>& edges, std::vector<QRgb> colors,
                                  qreal pixelRatio, QSize pixels)
{
    // Tells this work from earlier work, even of the same size, so that takeEdges() can pass over
    // a late signal.
    const std::uint64_t number = ++edgeWorks_;
    auto promise = std::make_shared<QPromise<PreparedEdges>>();
    QFuture<PreparedEdges> prepared = promise->future();
    std::unique_ptr<QFutureWatcher<PreparedEdges>, LaterDeleter> watcher(new QFutureWatcher<PreparedEdges>(this));
    // Connected before setFuture(), so that the signal cannot be missed.
    connect(watcher.get(), &QFutureWatcherBase::finished, this, [this, number] { takeEdges(number); });
    watcher->setFuture(prepared);
    edgeWork_ = EdgeWork{pixels, number, prepared, std::move(watcher)};
    promise->start();
    // The curves are built before the task is queued, and the task captures values and not `this`,
    // because it may outlast the scene or the chart.
    QThreadPool::globalInstance()->start(
        [promise, curves = edgeCurves(edges, pixelRatio), colors = std::move(colors), pixels]() mutable {
            EdgeRaster::Strokes strokes(curves, pixels);
            // Must come before the moves below, which empty `strokes` and `colors`.
            QImage layer = strokes.render(colors);
            promise->addResult(
                PreparedEdges{std::move(strokes), std::move(colors), std::make_shared<QImage>(std::move(layer))});
            promise->finish();
        });
}

void TopologyCanvas::prepareAhead()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Sizes are compared in device pixels: 900 by 420 at a ratio of 1.5 is 1350 by 630. The graph
    // needs no check, since forgetPlaces() drops both strokes and work.
    if (pixels.isEmpty() || (edgeStrokes_ && edgeStrokes_->size() == pixels) ||
        (edgeWork_ && edgeWork_->pixels == pixels))
        return;
    const std::vector<TopologyEdgeStroke>& edges = scene().edges;
    if (!edges.empty())
        prepareEdges(edges, edgeColors(edges), ratio, pixels);
}

void TopologyCanvas::takeEdges(std::uint64_t work)
{
    if (!edgeWork_ || edgeWork_->number != work)
        return; // for a graph, stock limit or size since left behind, or taken by a paint
    adoptEdges(edgeWork_->prepared.result());
    picture_ = QImage();
    update();
}

// Taken by value, because the future it came from goes with edgeWork_ at once. The strokes move
// out first; edgeLayer_ is then read for its layer and colours alone.
void TopologyCanvas::adoptEdges(PreparedEdges prepared)
{
    edgeWork_.reset();
    edgeStrokes_ = std::move(prepared.strokes);
    edgeLayer_ = std::move(prepared);
}

void TopologyCanvas::invalidate()
{
    scene_.reset();
    picture_ = QImage();
    update();
}

// Built on first use after a reset. The reference must not be held across a change of graph,
// selection, limit or size.
const TopologyCanvas::Scene& TopologyCanvas::scene() const
{
    if (scene_)
        return *scene_;
    if (!layout_ || layout_->size != size())
        layout_ = {size(), TopologyGeometry::layout(graph_, maxStocks_, QSizeF(size()))};
    Scene scene;
    scene.layout = layout_->layout;
    const auto highlight = TopologyGeometry::highlight(graph_, selected_);
    // The step between two nodes of a column: a name and its amount take two lines where the step holds
    // both and the gap between nodes, and one line side by side where it does not, so that no label runs
    // into the next one.
    std::map<TopologyGraph::NodeKind, int> drawn;
    for (const Node& node : graph_.nodes)
        if (scene.layout.positions.contains(node.id))
            ++drawn[node.kind];
    const double usableHeight = std::max(height() - 2.0 * TopologyGeometry::verticalMargin, 0.0);
    for (size_t i = 0; i < graph_.nodes.size(); ++i) {
        const Node& node = graph_.nodes[i];
        // A node without a position is left out of nodes and textIndexes alike, which keeps the
        // two in step.
        const auto position = scene.layout.positions.constFind(node.id);
        if (position == scene.layout.positions.constEnd())
            continue;
        const double radius = scene.layout.sizes.value(node.id);
        const double step = usableHeight / std::max(drawn[node.kind], 1);
        const NodeText& text = this->text(i);
        const QSizeF labelSize =
            text.size.height() + TopologyGeometry::nodeGap <= step ? text.size : oneLineSize(text.label, text.amount);
        scene.nodes.push_back({&node, TopologyGeometry::row(node.kind, *position, radius, labelSize), radius,
                               TopologyGeometry::isActive(highlight, node.id), selected_ == node.id});
        scene.textIndexes.push_back(i);
    }
    scene.edges = TopologyGeometry::edges(graph_, scene.layout, highlight);
    scene_ = std::move(scene);
    return *scene_;
}

TopologyLayout TopologyCanvas::currentLayout() const
{
    return scene().layout;
}

std::vector<TopologyCanvas::ShownNode> TopologyCanvas::shownNodes() const
{
    return scene().nodes;
}

std::vector<TopologyEdgeStroke> TopologyCanvas::edgeStrokes() const
{
    return scene().edges;
}

QString TopologyCanvas::amountText(const Node& node)
{
    return ChartText::yuan(node.net);
}

QString TopologyCanvas::helpText(const Node& node)
{
    QString text = node.label + QLatin1Char(' ') + amountText(node);
    if (node.reason)
        text += QStringLiteral(" · ") + *node.reason;
    return text;
}

std::optional<QString> TopologyCanvas::helpTextAt(QPointF position) const
{
    const auto index = nodeAt(position);
    if (!index)
        return std::nullopt;
    return helpText(*scene().nodes[static_cast<size_t>(*index)].node);
}

QSize TopologyCanvas::sizeHint() const
{
    return QSize(900, 420);
}

const TopologyCanvas::Node* TopologyCanvas::nodeUnder(QPointF position) const
{
    const auto index = nodeAt(position);
    return index ? scene().nodes[static_cast<std::size_t>(*index)].node : nullptr;
}

// Indexes in and out are those of scene().nodes, as the list is built in that order. A key other
// than Up, Down or Left counts as Right.
std::optional<int> TopologyCanvas::arrowTarget(std::optional<int> from, int arrow) const
{
    std::vector<TopologyKeyNode> nodes;
    for (const ShownNode& shown : scene().nodes)
        nodes.push_back({shown.node->kind, shown.row.dotCentre.y()});
    const auto direction = [arrow] {
        switch (arrow) {
        case Qt::Key_Up:
            return TopologyArrow::up;
        case Qt::Key_Down:
            return TopologyArrow::down;
        case Qt::Key_Left:
            return TopologyArrow::left;
        default:
            return TopologyArrow::right;
        }
    };
    return TopologyGeometry::arrowTarget(nodes, from, direction());
}

std::optional<int> TopologyCanvas::nodeAt(QPointF position) const
{
    const Scene& current = scene();
    std::vector<TopologyNodeRow> rows;
    rows.reserve(current.nodes.size());
    for (const ShownNode& shown : current.nodes)
        rows.push_back(shown.row);
    return TopologyGeometry::rowAt(rows, position);
}

// Reuses the image while its pixel size fits; other changes clear picture_ where they happen.
// Otherwise the edges go down first and the nodes over them. The result is null for an empty size.
const QImage& TopologyCanvas::picture(qreal pixelRatio)
{
    const QSize pixels = (QSizeF(size()) * pixelRatio).toSize();
    if (!picture_.isNull() && picture_.size() == pixels)
        return picture_;
    const std::vector<TopologyEdgeStroke>& edges = scene().edges;
    std::vector<QRgb> colors = edgeColors(edges);
    picture_ = QImage(); // frees the old picture first, so that its memory can be taken again
    const auto placed = [&] { return edgeStrokes_ && edgeStrokes_->size() == pixels; };
    // With 199 edges they are finished here, even by blocking; with 200 the chart goes on without
    // them.
    if (!placed() && edges.size() < edgesWorthAWorker) {
        if (edgeWork_ && edgeWork_->pixels == pixels) {
            // Started when the chart got its size: what is left of it rather than all of it again.
            edgeWork_->prepared.waitForFinished();
            adoptEdges(edgeWork_->prepared.result());
        } else {
            // Work for another size is dropped, so that its late signal cannot replace the strokes
            // made here.
            edgeWork_.reset();
            edgeStrokes_.emplace(edgeCurves(edges, pixelRatio), pixels);
        }
    }
    const bool withEdges = placed();
    if (withEdges) {
        // The worker's image serves if the colours still match. Its pixels are moved out, so the
        // layer is good for one use and is dropped below.
        if (edgeLayer_ && edgeLayer_->colors == colors)
            picture_ = std::move(*edgeLayer_->layer);
        else
            picture_ = edgeStrokes_->render(colors);
        edgeLayer_.reset();
    } else {
        if (!edgeWork_ || edgeWork_->pixels != pixels)
            prepareEdges(edges, colors, pixelRatio, pixels);
        picture_ = transparentImage(pixels); // the nodes alone until the edges arrive
    }
    if (picture_.isNull())
        return picture_;
    // Set before the painter is made, so that it draws in the chart's coordinates on an image of
    // device pixels.
    picture_.setDevicePixelRatio(pixelRatio);
    QPainter painter(&picture_);
    if (withEdges && !edgeStrokes_->leftOver().empty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // These edges go through the painter. QColor expects plain colours, so the premultiplying
        // is undone first.
        for (const size_t index : edgeStrokes_->leftOver()) {
            const TopologyEdgeStroke& edge = edges[index];
            painter.setPen(
                QPen(QColor::fromRgba(qUnpremultiply(colors[index])), edge.width, Qt::SolidLine, Qt::FlatCap));
            QPainterPath path(edge.start);
            path.cubicTo(edge.control1, edge.control2, edge.end);
            painter.drawPath(path);
        }
    }
    paintNodes(painter);
    return picture_;
}

// `painter` must be the one open on picture_, because discs are also written straight into that
// image.
void TopologyCanvas::paintNodes(QPainter& painter) const
{
    const Scene& current = scene();
    const qreal ratio = picture_.devicePixelRatio();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = Theme::color(ThemeColor::text);
    const QColor disabled = Theme::color(ThemeColor::disabled);
    // The names and amounts stand on the card's colour, so that the edges under them do not hide them.
    const QColor backing = Theme::color(ThemeColor::surface);
    for (size_t i = 0; i < current.nodes.size(); ++i) {
        const ShownNode& shown = current.nodes[i];
        const NodeText& nodeText = this->text(current.textIndexes[i]);
        const QColor dot = Theme::color(Tint(TopologyGeometry::dotColor(*shown.node), shown.active ? 1.0 : 0.25));
        // fillDisc() is given device pixels and a premultiplied colour, unlike the painter, which
        // draws the disc when it returns false.
        if (!EdgeRaster::fillDisc(picture_, shown.row.dotCentre * ratio, shown.radius * ratio,
                                  qPremultiply(dot.rgba())))
            ChartPaint::disc(painter, shown.row.dotCentre, 2.0 * shown.radius, dot);
        if (shown.isSelected)
            ChartPaint::ring(painter, shown.row.dotCentre, 2.0 * shown.radius, outlineWidth, text);
        const auto placement = TopologyGeometry::labelPlacement(
            shown.row.labelRect, nodeText.label.size(), nodeText.amount.size(), nodeText.size.height(),
            shown.node->kind == TopologyGraph::NodeKind::concept_, amountGap);
        // A plain rectangle on whole pixels: a rounded or fractional one costs as much again as the text.
        painter.fillRect(placement.backing.toAlignedRect(), backing);
        // Must be the font the text was prepared with, or QStaticText lays it out again.
        painter.setFont(nodeText.labelFont);
        painter.setPen(shown.active ? text : disabled);
        painter.drawStaticText(ChartPaint::onWholePixel(painter, placement.name), nodeText.label);
        painter.setFont(fonts_.amount);
        painter.setPen(shown.active ? Theme::color(TopologyGeometry::amountColor(shown.node->net)) : disabled);
        painter.drawStaticText(ChartPaint::onWholePixel(painter, placement.amount), nodeText.amount);
    }
}

void TopologyCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The ratio is that of the device painted on, which may be a pixmap. The keyboard mark goes
    // over the copied image and stays out of the cached one.
    ChartPaint::imageInStrips(painter, picture(painter.device()->devicePixelRatioF()));
    keys_.paintMark(painter);
}

void TopologyCanvas::mousePressEvent(QMouseEvent* event)
{
    tap_.press(
        *event, [this](QPointF position) { return nodeAt(position); });
}

void TopologyCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // selected_ is not changed here: the chart looks the same until setSelected() is called.
    if (const auto tapped = tap_.release(*event, [this](QPointF position) { return nodeAt(position); }))
        emit selectionRequested(tappedSelection(selected_, scene().nodes[static_cast<size_t>(*tapped)].node->id));
    else if (tap_.missedEveryItem() && selected_)
        emit selectionRequested(std::nullopt); // a click on the empty chart clears the selection
}

void TopologyCanvas::resizeEvent(QResizeEvent*)
{
    // The node layout and the edges' course are kept by the size they were made for: a resize event
    // that leaves the size as it was (painting a hidden chart sends one each time) keeps them.
    scene_.reset();
    picture_ = QImage();
    // Must follow the reset of scene_, because it reads scene() and would otherwise start from the
    // places of the old size.
    prepareAhead();
}

// Tried in order up to the first that takes the event. QWidget comes last, since it passes events
// on to the handlers above.
bool TopologyCanvas::event(QEvent* event)
{
    return keys_.handle(event) ||
        answerItemToolTip(
               this, event, [this](QPointF position) { return helpTextAt(position); }) ||
        QWidget::event(event);
}

} // namespace vantrel

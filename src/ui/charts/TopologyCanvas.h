#pragma once

#include "ui/charts/ChartHover.h"
#include "ui/charts/ChartKeys.h"
#include "ui/charts/EdgeRaster.h"
#include "ui/charts/TopologyGeometry.h"

#include <QFont>
#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QStaticText>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

// One day's fund-flow graph in three columns: seats on the left, stocks in the middle, concepts on the
// right, joined by S-shaped flows red for buying and green for selling. A click on a node asks for it to
// be selected (its neighbours and the flows among them stay bright, the rest fades), or for no selection
// when it is the selected one, as does a click beside every node; the chart keeps no selection itself.
// From the keyboard, Up and Down step through a column and Left and Right go to the nearest node of the
// column beside; Space or Enter presses the node reached.
//
// Where the flows run is worked out on a worker thread whenever the graph, the stock limit or the size
// changes (a new day's 1,500 flows would hold the main thread for more than a frame): until it arrives
// the chart shows its nodes alone, then the whole chart, exactly as if it had been drawn in one go. The
// work starts as soon as the chart has its size, while the rest of the page is laid out and painted;
// a chart of few flows, which never shows without them, waits for what is left of it in its paint.
class TopologyCanvas : public QWidget {
    Q_OBJECT
public:
    using Graph = TopologyGraph;
    using Node = TopologyGraph::Node;

    // One node as drawn now.
    struct ShownNode {
        const Node* node = nullptr;
        TopologyNodeRow row;
        double radius = 0.0;
        bool active = true;
        bool isSelected = false;
    };

    explicit TopologyCanvas(Graph graph = {}, std::optional<QString> selected = std::nullopt, int maxStocks = 40,
                            QWidget* parent = nullptr);

    void setGraph(Graph graph);
    const Graph& graph() const { return graph_; }
    void setSelected(std::optional<QString> selected);
    const std::optional<QString>& selected() const { return selected_; }
    void setMaxStocks(int maxStocks);
    ChartKeys& keys() { return keys_; }

    TopologyLayout currentLayout() const;
    // The shown nodes in the graph's order (a later one covers an earlier one); the node pointers stay
    // valid until the graph changes.
    std::vector<ShownNode> shownNodes() const;
    std::vector<TopologyEdgeStroke> edgeStrokes() const;
    // Whether the course of the flows is still being worked out on the worker; the chart repaints
    // itself when it arrives.
    bool edgesPending() const { return edgeWork_.has_value(); }
    // The node's hover text: its label, a space, its net in yuan, and " · " with the reason if any.
    static QString helpText(const Node& node);
    // The hover text of the node under a point of the chart.
    std::optional<QString> helpTextAt(QPointF position) const;
    // The node under a point of the chart; null beside every node.
    const Node* nodeUnder(QPointF position) const;
    // The second line of a node's label: its net in yuan.
    static QString amountText(const Node& node);

    QSize sizeHint() const override;

signals:
    void selectionRequested(std::optional<QString> id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The two shaped lines of a node's label and the first line's font.
    struct NodeText {
        QFont labelFont;
        QStaticText label;
        QStaticText amount;
        QSizeF size;
    };

    struct Fonts {
        QFont stockLabel;
        QFont otherLabel;
        QFont amount;
    };

    struct SizedLayout {
        QSize size;
        TopologyLayout layout;
    };

    struct Scene {
        TopologyLayout layout;
        std::vector<ShownNode> nodes;
        std::vector<size_t> textIndexes; // into texts_, one per shown node
        std::vector<TopologyEdgeStroke> edges;
    };

    // What the worker hands back: where the edges run at a size in device pixels, and the edges
    // blended in the colours they had when the work started.
    struct PreparedEdges {
        EdgeRaster::Strokes strokes;
        std::vector<QRgb> colors;
        // Shared with the copies the future keeps, and moved out of once, by the picture: drawn on
        // while a copy still held its pixels, the picture would first copy them all.
        std::shared_ptr<QImage> layer;
    };

    // Deleted once control is back in the event loop: the work may be dropped from inside the
    // watcher's own signal.
    struct LaterDeleter {
        void operator()(QObject* object) const { object->deleteLater(); }
    };

    struct EdgeWork {
        QSize pixels;
        std::uint64_t number = 0;
        QFuture<PreparedEdges> prepared;
        // Tells the chart on the main thread when the worker is done. A child of the chart, it goes
        // with it, and the worker never touches the chart or the watcher.
        std::unique_ptr<QFutureWatcher<PreparedEdges>, LaterDeleter> watcher;
    };

    // The label of the graph's node at `index`, shaped the first time it is asked for.
    const NodeText& text(size_t index) const;
    const Scene& scene() const;
    // Drops where the nodes and edges sit, for a new graph or stock limit; edges still being
    // worked out are dropped when they arrive.
    void forgetPlaces();
    // Starts working out the edges' course at `pixels` on the worker.
    void prepareEdges(const std::vector<TopologyEdgeStroke>& edges, std::vector<QRgb> colors, qreal pixelRatio,
                      QSize pixels);
    // Starts the edges' course at the chart's size now, ahead of the paint that needs it.
    void prepareAhead();
    void takeEdges(std::uint64_t work);
    void adoptEdges(PreparedEdges prepared);
    void invalidate();
    // The whole chart, drawn once per scene, appearance and pixel ratio into an image that every paint
    // copies: a repaint (a tooltip, an uncovered window) then costs one copy.
    const QImage& picture(qreal pixelRatio);
    void paintNodes(QPainter& painter) const;
    std::optional<int> nodeAt(QPointF position) const;
    // The shown node an arrow key (a Qt::Key) leads to from the one reached.
    std::optional<int> arrowTarget(std::optional<int> from, int arrow) const;

    Graph graph_;
    std::optional<QString> selected_;
    int maxStocks_;
    Fonts fonts_;
    mutable std::vector<std::optional<NodeText>> texts_; // one per node of the graph
    mutable std::optional<Scene> scene_;
    // Where the nodes sit at a size; like the edge strokes, kept across changes of selection.
    mutable std::optional<SizedLayout> layout_;
    mutable QImage picture_;
    // Where the edges run, in device pixels; kept across changes of selection, which only recolour.
    mutable std::optional<EdgeRaster::Strokes> edgeStrokes_;
    // The edges blended by the worker, until the picture takes them.
    std::optional<PreparedEdges> edgeLayer_;
    std::optional<EdgeWork> edgeWork_;
    std::uint64_t edgeWorks_ = 0;
    ChartTap tap_;
    ChartKeys keys_;
};

} // namespace vantrel

#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>

#include <functional>
#include <vector>

namespace vantrel {

// Where the module grid puts its heading and cards at a given width: a column at most 1000 wide
// (margins included) centred in the width, 28 of margin on every side, the heading, 20 below it the
// cards in rows of as many columns of at least 270 as fit, 14 apart either way. Each card is as high
// as it needs (at least its minimum) at the top of its row, which is as high as its tallest card: the
// names and icons of a row stand on one line whatever the lengths of the descriptions below them.
struct ModuleGridGeometry {
    static constexpr int margin = 28;
    static constexpr int maximumColumnWidth = 1000;
    static constexpr int headingSpacing = 20;
    static constexpr int spacing = 14;
    static constexpr int minimumCardWidth = 270;

    // Columns for a width inside the margins: max(1, floor((innerWidth + 14) / 284)).
    static int columnCount(qreal innerWidth);

    // The width inside the margins of the centred column, for the area's full width.
    static qreal innerWidth(qreal areaWidth);

    struct Placement {
        QRectF heading;
        std::vector<QRectF> cards;
        qreal height = 0; // of the whole content, bottom margin included
    };

    // `headingHeight(width)` and `cardHeight(index, width)` give the height each needs at a width.
    static Placement place(qreal areaWidth, const std::function<qreal(qreal)>& headingHeight, std::size_t cardCount,
                           const std::function<qreal(std::size_t, qreal)>& cardHeight);
};

// The layout of the module grid's content: the first item added is the heading, every later one a card.
class ModuleGridLayout : public QLayout {
public:
    explicit ModuleGridLayout(QWidget* parent = nullptr);
    ~ModuleGridLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    ModuleGridGeometry::Placement placement(int width) const;

    QList<QLayoutItem*> items_;
};

} // namespace vantrel

#pragma once

#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/text/ShapedLine.h"

#include <QFont>
#include <QLayoutItem>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace vantrel {

// How a painted text cell is fitted: like a FittedText of that width (if given), cut or never cut, in
// its own font's size. A pinned cell is part of the leading column that a HorizontalScroller keeps in
// view.
struct CellFit {
    std::optional<int> width;
    bool cuttable = true;
    Qt::Alignment alignment = Qt::AlignLeft;
    Digits digits = Digits::proportional;
    bool pinned = false;
};

// A widget that paints texts, chips and glyphs where its layout places them, each placed and drawn as
// the FittedText, Chip or GlyphView it stands for would be: a row of figures or a matrix of names then
// costs one widget instead of one (or two) per cell. A shortened text shows its whole text on hover.
class PaintedCells : public QWidget {
    Q_OBJECT
public:
    // One cell: the layout item the owner puts into the widget's layout, sized as its widget would be.
    class Cell;

    // What a cell shows, for those who read the widget.
    struct ShownCell {
        QString text;
        QString shown;
        QRect rect;
        bool chip = false;
        Digits digits = Digits::proportional;
        Tint color = ThemeColor::text;
    };

    explicit PaintedCells(QWidget* parent = nullptr);

    Cell* text(const QString& text, const QFont& font, Tint color, CellFit fit = {});
    // A caption on a rounded fill, never cut.
    Cell* chip(const QString& text, Tint fill, Tint foreground);
    Cell* glyph(const QString& name, Tint color, int pixelSize);

    void setText(Cell* cell, const QString& text);
    void setColor(Cell* cell, Tint color);

    std::vector<ShownCell> shownCells() const;

    // Moves the pinned cells to where the strip's sideways scroll keeps them.
    void followPin();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Cell* keep(Cell* cell);

    std::vector<Cell*> cells_; // owned by the layouts they are put into
};

class PaintedCells::Cell : public QLayoutItem {
public:
    enum class Kind { text, chip, glyph };

    Cell(PaintedCells* owner, Kind kind, QString text, QFont font, Tint color, CellFit fit);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    QRect geometry() const override { return placed_; }
    bool isEmpty() const override { return false; }

private:
    friend class PaintedCells;

    // What the widget it stands for would answer.
    QSize widgetHint() const;
    QSize widgetMinimumHint() const;
    QSize widgetMinimum() const;
    QSize widgetMaximum() const;
    QSizePolicy policy() const;
    // Places the cell in the box its layout gave it, `offset` further right.
    void place(int offset);
    // How the text is drawn in its box: the font and what is left of the text.
    struct Fit {
        int width = 0;
        QFont font;
        QString shown;
    };

    // The text's box: the whole cell, or inside a chip's padding.
    QRect textRect() const;
    const Fit& fitted() const;
    QString shownText() const { return fitted().shown; }
    bool isShortened() const { return kind_ != Kind::glyph && shownText() != text_; }
    void paint(QPainter& painter) const;
    void textChanged();

    PaintedCells* owner_;
    Kind kind_;
    QString text_; // a glyph's name
    QFont font_;
    Tint color_;
    Tint fill_ = ThemeColor::accent;
    CellFit fit_;
    int pixelSize_ = 0;
    mutable std::optional<qreal> advance_;
    mutable std::optional<int> lineHeight_;
    mutable std::optional<Fit> fitted_;
    mutable std::optional<ShapedLine> line_;
    QRect laidOut_;
    QRect placed_;
};

} // namespace vantrel

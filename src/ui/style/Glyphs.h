#pragma once

#include "ui/style/Theme.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace vantrel {

// The system symbols the interface names, drawn with QPainter on a 24-unit design grid and keyed by
// the symbol's name ("chevron.left", "doc.on.doc", "banknote", ...). A name means the same glyph
// wherever it is used.
struct Glyphs {
    static QStringList names();
    static bool contains(const QString& name);

    // Draws the glyph into `box` (kept square and centred); returns false for an unknown name.
    static bool paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& color);

    // A square rendering `pixelSize` logical pixels wide at the device pixel ratio given.
    static QPixmap pixmap(const QString& name, const QColor& color, int pixelSize, qreal devicePixelRatio = 1.0);
    // An icon with the normal colour and the theme's disabled colour for the disabled state.
    static QIcon icon(const QString& name, Tint color, int pixelSize);
};

// A glyph as a widget: a fixed square in a theme colour, recoloured when the appearance changes.
class GlyphView : public QWidget {
    Q_OBJECT
public:
    GlyphView(QString name, Tint color, int pixelSize, QWidget* parent = nullptr);

    void setName(const QString& name);
    void setColor(Tint color);
    const QString& name() const { return name_; }
    Tint color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    Tint color_;
};

} // namespace vantrel

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

namespace vantrel {

// One line of text shaped once and drawn on every paint from its glyphs: the pixels of
// QPainter::drawText(rect, alignment | Qt::TextSingleLine, text), without laying the text out anew
// each time a widget that shows it is painted.
class ShapedLine {
public:
    ShapedLine(const QString& text, const QFont& font);

    // The line kept in `kept`, shaped again only when its text or font changed.
    static const ShapedLine& reuse(std::optional<ShapedLine>& kept, const QString& text, const QFont& font);

    // Draws the line placed in `rect` by `alignment`, in the painter's pen.
    void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const;

private:
    QString text_;
    QFont font_;
    qreal height_;
    QList<QGlyphRun> runs_;
    qreal advance_ = 0;
};

} // namespace vantrel

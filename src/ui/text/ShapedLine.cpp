#include "ui/text/ShapedLine.h"

#include "ui/text/TextAdvance.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vantrel {

namespace {

// A single line shows line breaks and tabs as spaces.
QString asOneLine(QString text)
{
    for (QChar& character : text)
        if (character == u'\n' || character == u'\r' || character == u'\t' || character == QChar::LineSeparator)
            character = u' ';
    return text;
}

QList<QGlyphRun> glyphsOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

} // namespace

ShapedLine::ShapedLine(const QString& text, const QFont& font)
    : text_(text), font_(font), height_(QFontMetricsF(font).height())
{
    const QString line = asOneLine(text);
    runs_ = glyphsOf(line, font);
    advance_ = TextAdvance::of(font, line);
}

const ShapedLine& ShapedLine::reuse(std::optional<ShapedLine>& kept, const QString& text, const QFont& font)
{
    if (!kept || kept->text_ != text || kept->font_ != font)
        kept.emplace(text, font);
    return *kept;
}

void ShapedLine::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const
{
    qreal x = rect.x();
    if (alignment & Qt::AlignRight)
        x += rect.width() - advance_;
    else if (alignment & Qt::AlignHCenter)
        x += (rect.width() - advance_) / 2;
    // Text is laid out in steps of 1/64 pixel, cut towards zero: a line wider than its box and
    // centred in it starts where drawText would start it only when cut the same way.
    x = std::trunc(x * 64) / 64;
    qreal y = rect.y();
    if (alignment & Qt::AlignBottom)
        y += rect.height() - height_;
    else if (alignment & Qt::AlignVCenter)
        y += (rect.height() - height_) / 2;
    // Like drawText, a line that does not fit is cut at the edges of its box.
    const bool clipped = !rect.contains(QRectF(x, y, advance_, height_));
    if (clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : runs_)
        painter.drawGlyphRun(QPointF(x, y), run);
    if (clipped)
        painter.restore();
}

} // namespace vantrel

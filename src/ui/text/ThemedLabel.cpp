/*
 * Shows plain text in one of three ways. Wrapping text that cannot be selected is broken by
 * LineLimitedText and drawn here line by line, a simple single line is drawn from glyphs kept in a
 * ShapedLine, and the rest is left to QLabel. For selectable wrapping text, QLabel's own document
 * is first given a TokenBreakDocumentLayout. Measuring and painting choose their way by the same
 * tests and share the kept lines, so a change to one has to be matched in the other or the height
 * will not suit what is drawn.
 */
#include "ui/text/ThemedLabel.h"

#include "ui/text/LineLimitedText.h"
#include "ui/text/TokenBreakDocumentLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace vantrel {

ThemedLabel::ThemedLabel(TextStyle style, Tint color, QWidget* parent) : ThemedLabel(QString(), style, color, parent) {}

ThemedLabel::ThemedLabel(const QString& text, TextStyle style, Tint color, QWidget* parent)
    : QLabel(parent), color_(color)
{
    // The format is set before the text, so that QLabel does not get to guess whether the text is
    // rich.
    setTextFormat(Qt::PlainText);
    setText(text);
    TextStyles::apply(this, style);
    applyColor();
    // The palette holds finished colours rather than tints, so they have to be looked up again
    // when the appearance changes.
    Theme::onAppearanceChanged(this, [this] { applyColor(); });
}

void ThemedLabel::setColor(Tint color)
{
    if (color_ == color)
        return;
    color_ = color;
    applyColor();
}

void ThemedLabel::setWrapping(bool wrapping)
{
    setWordWrap(wrapping);
    // A wrapping label takes the width it is offered and grows in height; it is never cut.
    setSizePolicy(wrapping ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ThemedLabel::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // Covers a label that already has its document. Without one this does nothing, and the calls
    // made before measuring and painting install the layout later.
    selectableDocument();
}

QTextDocument* ThemedLabel::selectableDocument() const
{
    // QLabel lays selectable text out in a document of its own, made once the label has text, and
    // would break its lines by its own rules.
    auto* document = wordWrap() && textFormat() == Qt::PlainText && textInteractionFlags() != Qt::NoTextInteraction
        ? findChild<QTextDocument*>()
        : nullptr;
    if (document)
        TokenBreakDocumentLayout::install(document);
    return document;
}

void ThemedLabel::applyColor()
{
    QPalette own = palette();
    // WindowText is the usual foreground role that paintEvent takes its pen from; Text is the role
    // TokenBreakDocumentLayout::draw uses. Both are set so that the colour stays the same when the
    // label becomes selectable.
    own.setColor(QPalette::WindowText, Theme::color(color_));
    own.setColor(QPalette::Text, Theme::color(color_));
    setPalette(own);
}

bool ThemedLabel::isOneLine() const
{
    // ShapedLine turns a newline into a space, takes left and right literally and has no disabled
    // look, so texts that need any of these go to QLabel.
    return !wordWrap() && isEnabled() && frameWidth() == 0 && indent() <= 0 &&
        !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
        layoutDirection() == Qt::LeftToRight && !text().contains(u'\n') && !text().isRightToLeft();
}

bool ThemedLabel::isWrappedPlainText() const
{
    return wordWrap() && textFormat() == Qt::PlainText && !text().isEmpty() && frameWidth() == 0 && indent() <= 0 &&
        !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
        layoutDirection() == Qt::LeftToRight;
}

const QStringList& ThemedLabel::wrappedLines(int width) const
{
    // The kept lines are looked up by width alone, so they must be dropped when the text or font
    // differs. Comparing here spares every setter from having to clear them.
    if (wrappedText_ != text() || wrappedFont_ != font()) {
        wrappedText_ = text();
        wrappedFont_ = font();
        wrapped_.clear();
    }
    return wrapped_.at(width, [this](int at) {
        QStringList lines;
        // An empty paragraph adds an empty line of its own, so "a\n\nb" stands on three lines and
        // the gap between the paragraphs survives.
        for (const QString& paragraph : text().split(u'\n'))
            lines += paragraph.isEmpty()
                ? QStringList{QString()}
                : LineLimitedText::layoutLines(paragraph, font(), at, LineLimitedText::unlimited);
        return lines;
    });
}

QStringList ThemedLabel::shownLines() const
{
    const int m = margin();
    // The same rectangle as in paintEvent, so that these are the lines painted.
    const int width = contentsRect().adjusted(m, m, -m, -m).width();
    if (isWrappedPlainText())
        return wrappedLines(width);
    QTextDocument* document = selectableDocument();
    if (!document)
        return text().split(u'\n');
    // The lines of the document QLabel draws selectable text from, laid out at the width it paints at.
    document->setTextWidth(width);
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (int index = 0; index < block.layout()->lineCount(); ++index) {
            const QTextLine line = block.layout()->lineAt(index);
            // A line's range includes the blanks at which it was broken; trimming takes them off.
            lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
        }
    return lines;
}

int ThemedLabel::marginsAround() const
{
    return contentsMargins().top() + contentsMargins().bottom() + 2 * margin();
}

int ThemedLabel::heightForWidth(int width) const
{
    if (!isWrappedPlainText()) {
        selectableDocument();
        return QLabel::heightForWidth(width);
    }
    // The lines get the width left inside the margins, and the vertical margins are added back
    // below. With a margin of 4 and no contents margins, a width of 200 leaves 192; three lines
    // spaced 16 apart then give 48 + 8 = 56.
    const int inner = width - contentsMargins().left() - contentsMargins().right() - 2 * margin();
    const auto lines = std::max<qsizetype>(wrappedLines(inner).size(), 1);
    return static_cast<int>(lines) * QFontMetrics(font()).lineSpacing() + marginsAround();
}

QSize ThemedLabel::sizeHint() const
{
    selectableDocument();
    QSize hint = QLabel::sizeHint();
    // QLabel's height counts the lines it would break itself, so only its width is kept and the
    // height is worked out from the lines drawn here.
    if (isWrappedPlainText())
        hint.setHeight(heightForWidth(hint.width()));
    return hint;
}

void ThemedLabel::paintEvent(QPaintEvent* event)
{
    if (isWrappedPlainText()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        const int m = margin();
        const QRect area = contentsRect().adjusted(m, m, -m, -m);
        painter.setClipRect(area); // as a label cuts the lines its height leaves no room for
        const QStringList& lines = wrappedLines(area.width());
        const int spacing = QFontMetrics(font()).lineSpacing();
        const int block = static_cast<int>(lines.size()) * spacing;
        // Centred vertically unless aligned otherwise. A block too tall for the area starts above
        // it and loses as much at the top as at the bottom: 48 in a height of 40 starts at -4.
        int top = area.top() + (area.height() - block) / 2;
        // QRect::bottom() is the last row inside the rectangle, hence the added 1 when aligning to
        // the bottom.
        if (alignment() & Qt::AlignTop)
            top = area.top();
        else if (alignment() & Qt::AlignBottom)
            top = area.bottom() + 1 - block;
        // The vertical alignment has already placed the block as a whole; within its own strip
        // each line is centred.
        const Qt::Alignment across = (alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        for (const QString& line : lines) {
            painter.drawText(QRect(area.left(), top, area.width(), spacing), static_cast<int>(across), line);
            top += spacing;
        }
        return;
    }
    if (!isOneLine()) {
        // Must come before QLabel paints, as QLabel draws from the document's current layout.
        selectableDocument();
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const int m = margin();
    // A new colour needs no new shaping, because the glyphs are drawn in the painter's pen.
    ShapedLine::reuse(line_, text(), font()).draw(painter, contentsRect().adjusted(m, m, -m, -m), alignment());
}

} // namespace vantrel

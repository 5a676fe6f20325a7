/*
 * Breaks each paragraph of a document at the places LineLimitedText gives and keeps the result in
 * the paragraph's own QTextLayout. Qt reports changes through documentChanged, which runs layOut;
 * that places the lines and stores the total size. Drawing, hit testing and the bounding
 * rectangles only read what layOut left behind, so they hold for the text and width of its last
 * run.
 */
#include "ui/text/TokenBreakDocumentLayout.h"

#include "ui/text/LineLimitedText.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

TokenBreakDocumentLayout::TokenBreakDocumentLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

void TokenBreakDocumentLayout::install(QTextDocument* document)
{
    // Callers may ask before each measuring or painting; replacing the layout each time would lay
    // the whole text out again.
    if (dynamic_cast<TokenBreakDocumentLayout*>(document->documentLayout()))
        return;
    // The lines stand where the same text's would in a label that cannot be selected, at its width.
    document->setDocumentMargin(0);
    // The document takes ownership of the new layout and deletes the one it replaces.
    document->setDocumentLayout(new TokenBreakDocumentLayout(document));
}

// The changed range is ignored and everything is laid out again, since an edit can move all the
// lines after it. Setting the document's text width also arrives here.
void TokenBreakDocumentLayout::documentChanged(int, int, int)
{
    const QSizeF before = size_;
    layOut();
    if (size_ != before)
        emit documentSizeChanged(size_);
    // Sent even when the size is unchanged, because the text or its breaks may still differ.
    emit update();
}

void TokenBreakDocumentLayout::layOut()
{
    const QTextDocument* doc = document();
    const qreal margin = doc->documentMargin();
    const qreal textWidth = doc->textWidth();
    // A negative text width means that none is set.
    const bool wraps = textWidth >= 0 && doc->defaultTextOption().wrapMode() != QTextOption::NoWrap &&
        doc->defaultTextOption().wrapMode() != QTextOption::ManualWrap;
    // Cut down to whole pixels, the unit lineStarts takes: 150.7 becomes 150. A width smaller than
    // the margins counts as 0.
    const int width = wraps ? std::max(0, static_cast<int>(std::floor(textWidth - 2 * margin))) : 0;
    qreal top = margin;
    qreal widest = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        const QString text = block.text();
        // Plain text is in one format, which may name a font of its own.
        const QFont font = block.begin() != block.end()
            ? block.begin().fragment().charFormat().font().resolve(doc->defaultFont())
            : doc->defaultFont();
        const std::vector<qsizetype> starts = wraps
            ? LineLimitedText::lineStarts(text, font, width, LineLimitedText::unlimited)
            : std::vector<qsizetype>{};
        layout->setFont(doc->defaultFont());
        // Any place may end a line, so each ends exactly where it is told to.
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(wraps ? QTextOption::WrapAnywhere : QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->setPosition(QPointF(margin, top));
        layout->beginLayout();
        qreal lineTop = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Finds the first start beyond this line's own, which is where the line must end. With
            // starts 0, 6 and 11, the line at 6 gets 11 - 6 = 5 characters; the line at 11 finds
            // no later start and takes the rest.
            const auto next = std::upper_bound(starts.begin(), starts.end(), static_cast<qsizetype>(line.textStart()));
            if (!wraps)
                line.setNumColumns(static_cast<int>(text.size()));
            else if (next != starts.end())
                line.setNumColumns(static_cast<int>(*next - line.textStart()), width);
            else
                line.setLineWidth(width);
            // Relative to the layout's position, which already carries the top of the paragraph.
            line.setPosition(QPointF(0, lineTop));
            lineTop += std::ceil(line.height()); // whole-pixel lines, as a label measures its height in
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        top += lineTop;
    }
    // Wrapped text reports the full text width even if its lines are shorter; unwrapped text
    // reports its widest line plus margins.
    size_ = QSizeF((wraps ? textWidth - 2 * margin : widest) + 2 * margin, top + margin);
}

void TokenBreakDocumentLayout::draw(QPainter* painter, const PaintContext& context)
{
    painter->save();
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int from = block.position();
        const int to = from + block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection& selection : context.selections) {
            // Selections count through the whole document, while a layout counts from its
            // paragraph's start. For a paragraph at 10 with length 6, a selection from 12 to 30 is
            // cut to 12 to 16 and passed on as start 2, length 4.
            const int start = std::max(selection.cursor.selectionStart(), from);
            const int end = std::min(selection.cursor.selectionEnd(), to);
            if (start < end)
                selections.append({start - from, end - start, selection.format});
        }
        QTextLayout* layout = block.layout();
        // The offset is zero because each layout already has its position in the document.
        layout->draw(painter, QPointF(), selections, context.clip);
        // The end is excluded, as that position belongs to the next paragraph. A negative
        // position, meaning no cursor, matches none.
        if (context.cursorPosition >= from && context.cursorPosition < to)
            layout->drawCursor(painter, QPointF(), context.cursorPosition - from);
    }
    painter->restore();
}

int TokenBreakDocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF inLayout = point - layout->position();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const bool lastLine = !block.next().isValid() && index + 1 == layout->lineCount();
            // Only the lower edge is tested, so a point above the text falls to the first line and
            // one below it to the last. A drag that leaves the text therefore still finds a
            // position.
            if (inLayout.y() >= line.y() + line.height() && !lastLine)
                continue;
            if (accuracy == Qt::ExactHit && (!line.rect().contains(inLayout)))
                return -1;
            // xToCursor counts within the paragraph, so the paragraph's own position is added.
            return block.position() + line.xToCursor(inLayout.x());
        }
    }
    return -1;
}

QRectF TokenBreakDocumentLayout::frameBoundingRect(QTextFrame*) const
{
    return {QPointF(), size_};
}

QRectF TokenBreakDocumentLayout::blockBoundingRect(const QTextBlock& block) const
{
    const QTextLayout* layout = block.layout();
    // As wide as the document, so that the space beside a short line belongs to its paragraph too.
    return {layout->position(), QSizeF(size_.width(), layout->boundingRect().height())};
}

} // namespace vantrel

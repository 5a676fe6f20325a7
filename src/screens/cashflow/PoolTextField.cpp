/*
 * Keeps a plain-text editor as tall as its wrapped text, up to maximumLines, and turns Return into
 * a signal. Each text change and resize leads to fitHeight, which measures the text through
 * wrappedLineHeights, then sets the scroll bar policy, shownLines_ and the fixed height together.
 * The measuring depends on the font, wrap mode and document margin, so the constructor sets these
 * before its first fit.
 */
#include "screens/cashflow/PoolTextField.h"

#include "ui/style/TextStyles.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vantrel {

PoolTextField::PoolTextField(QWidget* parent) : QPlainTextEdit(parent)
{
    TextStyles::apply(this, TextStyle::callout);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(3);
    connect(this, &QPlainTextEdit::textChanged, this, &PoolTextField::fitHeight);
    fitHeight();
}

void PoolTextField::setText(const QString& text)
{
    // setPlainText would also clear the undo history, so an equal text must not reach it.
    if (text == toPlainText())
        return;
    setPlainText(text);
    // Typing goes on after the text, as after the Return that applied it.
    moveCursor(QTextCursor::End);
}

void PoolTextField::keyPressEvent(QKeyEvent* event)
{
    // Return and the keypad's Enter are consumed here whatever the modifiers, so Shift+Return
    // submits too and neither key adds a line break.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PoolTextField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

std::vector<qreal> PoolTextField::wrappedLineHeights() const
{
    // The floor of 1 keeps the line width positive while the viewport is narrower than its two
    // margins.
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * document()->documentMargin());
    QTextOption option;
    option.setWrapMode(wordWrapMode());
    std::vector<qreal> heights;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            heights.push_back(line.height());
        }
        layout.endLayout();
    }
    return heights;
}

void PoolTextField::fitHeight()
{
    const std::vector<qreal> heights = wrappedLineHeights();
    const std::size_t lines = std::max<std::size_t>(1, heights.size());
    shownLines_ = static_cast<int>(std::min<std::size_t>(lines, maximumLines));
    setVerticalScrollBarPolicy(lines > maximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // An empty text is one line of the font; a wrapped one as tall as its first lines.
    qreal content = heights.empty() ? QFontMetricsF(font()).height() : 0;
    for (std::size_t i = 0; i < heights.size() && i < maximumLines; ++i)
        content += heights[i];
    const qreal margins = 2 * document()->documentMargin() + 2 * frameWidth();
    // Rounding up keeps a fractional line height from being cut: 52.5 of content and 8 of margins
    // make 60.5, so the height is 62. Only the height changes, so the resize this causes measures
    // the same width and settles.
    setFixedHeight(static_cast<int>(std::ceil(content + margins)) + 1);
}

} // namespace vantrel

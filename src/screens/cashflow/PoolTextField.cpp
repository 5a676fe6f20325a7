#include "screens/cashflow/PoolTextField.h"

#include "ui/TextStyles.h"

#include <QAbstractTextDocumentLayout>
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
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(3);
    connect(this, &QPlainTextEdit::textChanged, this, &PoolTextField::fitHeight);
    fitHeight();
}

void PoolTextField::setText(const QString& text)
{
    if (text != toPlainText())
        setPlainText(text);
}

void PoolTextField::keyPressEvent(QKeyEvent* event)
{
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

void PoolTextField::fitHeight()
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    shownLines_ = std::clamp(lines, 1, maximumLines);
    const int lineHeight = fontMetrics().lineSpacing();
    const int margins = static_cast<int>(std::ceil(2 * document()->documentMargin())) + 2 * frameWidth();
    setFixedHeight(shownLines_ * lineHeight + margins);
}

} // namespace vantrel

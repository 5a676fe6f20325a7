#include "ui/text/LineLimitedText.h"

#include "ui/text/HoverText.h"
#include "ui/text/TextFit.h"
#include "ui/text/TokenBreaks.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

LineLimitedText::LineLimitedText(QString text, TextStyle style, Tint color, int maximumLines, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), color_(color), maximumLines_(std::max(maximumLines, 1))
{
    TextStyles::apply(this, style);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Theme::onAppearanceChanged(this, [this] { update(); });
}

void LineLimitedText::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    lines_.clear();
    naturalWidth_.reset();
    updateGeometry();
    update();
}

void LineLimitedText::setColor(Tint color)
{
    color_ = color;
    update();
}

void LineLimitedText::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

namespace {

// The last place in the line from `start` to `end` where `ends` allows a break; none when there is none.
std::optional<qsizetype> lastBreak(const QString& text, qsizetype start, qsizetype end,
                                   bool (*ends)(const QString&, qsizetype))
{
    for (qsizetype at = end - 1; at > start; --at)
        if (ends(text, at))
            return at;
    return std::nullopt;
}

// Where a line that ends inside a piece of a text joined with " · " (a fact and its figures) ends
// instead: after the last " · " on the line; or, in a line without one that ends inside a token (a word,
// a number, a code), at the last place on the line where it may break. None when its end is such a
// place, or the line has none: a token longer than the line is then broken where it reaches the edge.
std::optional<qsizetype> tokenEndBefore(const QString& text, qsizetype start, qsizetype end)
{
    if (end >= text.size() || TokenBreaks::endsAPiece(text, end))
        return std::nullopt;
    if (const auto pieceEnd = lastBreak(text, start, end, TokenBreaks::endsAPiece))
        return pieceEnd;
    if (TokenBreaks::allowedAt(text, end))
        return std::nullopt;
    return lastBreak(text, start, end, TokenBreaks::allowedAt);
}

} // namespace

std::vector<qsizetype> LineLimitedText::lineStarts(const QString& text, const QFont& font, int width, int maximumLines)
{
    std::vector<qsizetype> starts;
    if (width <= 0)
        return starts;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qsizetype from = 0;
    while (from < text.size() && std::cmp_less(starts.size(), maximumLines)) {
        // The lines from `from` on; laid out afresh after one moved back to a token's end.
        QTextLayout layout(text.mid(from), font);
        layout.setTextOption(option);
        layout.beginLayout();
        qsizetype next = text.size();
        while (std::cmp_less(starts.size(), maximumLines)) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const qsizetype start = from + line.textStart();
            starts.push_back(start);
            if (const auto tokenEnd = tokenEndBefore(text, start, start + line.textLength())) {
                next = *tokenEnd;
                break;
            }
        }
        layout.endLayout();
        from = next;
    }
    return starts;
}

QStringList LineLimitedText::layoutLines(const QString& text, const QFont& font, int width, int maximumLines)
{
    // One line more than shown tells whether text is left over for the last.
    const std::vector<qsizetype> starts =
        lineStarts(text, font, width, maximumLines == unlimited ? unlimited : maximumLines + 1);
    QStringList lines;
    for (std::size_t index = 0; index < starts.size() && std::cmp_less(index, maximumLines); ++index) {
        const bool leftOver = index + 1 < starts.size();
        if (leftOver && std::cmp_equal(index + 1, maximumLines)) {
            // The rest of the text, cut to what fits with the ellipsis; a pixel short of the width, as
            // the cut is measured in rounded advances and the line laid out again in exact ones.
            lines << TextFit::elided(font, text.mid(starts[index]).simplified(), width - 1);
            break;
        }
        const qsizetype end = leftOver ? starts[index + 1] : text.size();
        lines << text.mid(starts[index], end - starts[index]).trimmed();
    }
    return lines;
}

const QStringList& LineLimitedText::linesAt(int width) const
{
    return lines_.at(
        width, [this](int at) { return layoutLines(text_, font(), at, maximumLines_); });
}

bool LineLimitedText::isShortened() const
{
    const QStringList& lines = linesAt(width());
    return !lines.isEmpty() && lines.back().endsWith(QChar(0x2026)) && !text_.endsWith(QChar(0x2026));
}

int LineLimitedText::heightForWidth(int width) const
{
    const auto count = std::max<qsizetype>(linesAt(width).size(), 1);
    return static_cast<int>(count) * QFontMetrics(font()).lineSpacing();
}

QSize LineLimitedText::sizeHint() const
{
    const int natural = std::min(naturalWidth(), 600);
    return {natural, heightForWidth(std::max(natural, 1))};
}

int LineLimitedText::oneLineWidth(const QString& text, const QFont& font)
{
    // Measured as the lines are broken, at fractional advances: a width rounded from whole-point
    // advances can fall short of the text by a fraction and push its last word onto a line of its own.
    QTextLayout layout(text, font);
    layout.beginLayout();
    qreal widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(100000);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(widest));
}

int LineLimitedText::naturalWidth() const
{
    if (!naturalWidth_)
        naturalWidth_ = oneLineWidth(text_, font());
    return *naturalWidth_;
}

QSize LineLimitedText::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).lineSpacing()};
}

void LineLimitedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Theme::color(color_));
    const QFontMetrics metrics(font());
    int top = 0;
    for (const QString& line : linesAt(width())) {
        painter.drawText(QRect(0, top, width(), metrics.lineSpacing()),
                         static_cast<int>(alignment_) | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += metrics.lineSpacing();
    }
}

bool LineLimitedText::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && isShortened() && HoverText::answer(event, this, text_))
        return true;
    return QWidget::event(event);
}

void LineLimitedText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        lines_.clear();
        naturalWidth_.reset();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace vantrel

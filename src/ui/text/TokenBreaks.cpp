#include "ui/text/TokenBreaks.h"

namespace vantrel::TokenBreaks {

namespace {

// Runs of ideographs up to this long are taken as one word; longer runs are running text.
constexpr qsizetype longestWord = 4;

bool isIdeograph(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

// A blank that joins what stands on its sides, as "60\u00A0d" keeps a figure with its unit.
bool isNoBreakSpace(QChar c)
{
    return c == QChar::Nbsp || c == u'\u2007' || c == u'\u202F';
}

bool endsAToken(QChar c)
{
    static const QString marks = QStringLiteral("~\u00B7/?&,;:!)]}|\u3001\uFF0C\u3002\uFF1B\uFF1A\uFF01\uFF1F\uFF09"
                                                "\u3011\u300D\u300F\u2026");
    return marks.contains(c);
}

bool opensAToken(QChar c)
{
    static const QString marks = QStringLiteral("([{\uFF08\u3010\u300C\u300E");
    return marks.contains(c);
}

// The length of the run of ideographs around the place between `text[at - 1]` and `text[at]`.
qsizetype ideographRun(const QString& text, qsizetype at)
{
    qsizetype first = at - 1;
    while (first > 0 && isIdeograph(text[first - 1]))
        --first;
    qsizetype end = at;
    while (end < text.size() && isIdeograph(text[end]))
        ++end;
    return end - first;
}

// Whether a figure starts at `text[at]`: a digit, or a sign before one.
bool figureStartsAt(const QString& text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isDigit())
        return true;
    const bool sign = c == u'+' || c == u'-' || c == u'\u2212';
    return sign && at + 1 < text.size() && text[at + 1].isDigit();
}

bool endsAFigure(QChar c)
{
    return c.isDigit() || c == u'%' || c == u'\u00D7';
}

// Whether a unit of a letter or two ("pp", "bp", "x") starts at `text[at]` and ends a word there.
bool unitStartsAt(const QString& text, qsizetype at)
{
    constexpr qsizetype longestUnit = 2;
    qsizetype end = at;
    while (end < text.size() && text[end].isLetter() && !isIdeograph(text[end]))
        ++end;
    const qsizetype length = end - at;
    return length > 0 && length <= longestUnit && (end == text.size() || !text[end].isLetterOrNumber());
}

// Whether the blanks before `text[at]` join what stands on their two sides: a label and the figure
// after it ("环比上期 48.4%"), a figure and its unit ("+0.24 pp"), a text and the separator that ends
// it (" · " stays at the end of its line).
bool blanksJoin(const QString& text, qsizetype at)
{
    qsizetype last = at - 1;
    while (last > 0 && text[last].isSpace())
        --last;
    if (text[last].isSpace())
        return false;
    const QChar before = text[last];
    if (text[at] == u'\u00B7')
        return !endsAToken(before);
    if (endsAFigure(before))
        return unitStartsAt(text, at);
    return before.isLetter() && figureStartsAt(text, at);
}

} // namespace

bool allowedAt(const QString& text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return false;
    const QChar before = text[at - 1];
    const QChar after = text[at];
    // A line ends after its blanks, not before them.
    if (after.isSpace())
        return false;
    if (before.isSpace())
        return !isNoBreakSpace(before) && !blanksJoin(text, at);
    if (endsAToken(before))
        return !endsAToken(after);
    if (opensAToken(after))
        return !opensAToken(before);
    // A hyphen joins two words; before a figure it is a minus sign.
    if (before == u'-' && at >= 2 && text[at - 2].isLetter() && after.isLetter())
        return true;
    return isIdeograph(before) && isIdeograph(after) && ideographRun(text, at) > longestWord;
}

bool endsAPiece(const QString& text, qsizetype at)
{
    if (!allowedAt(text, at))
        return false;
    qsizetype last = at - 1;
    while (last > 0 && text[last].isSpace())
        --last;
    return last > 0 && last < at - 1 && text[last] == u'\u00B7' && text[last - 1].isSpace();
}

std::vector<qsizetype> of(const QString& text)
{
    std::vector<qsizetype> breaks;
    for (qsizetype at = 1; at < text.size(); ++at)
        if (allowedAt(text, at))
            breaks.push_back(at);
    return breaks;
}

QStringList pieces(const QString& text)
{
    QStringList result;
    qsizetype from = 0;
    for (const qsizetype at : of(text)) {
        result << text.mid(from, at - from).trimmed();
        from = at;
    }
    result << text.mid(from).trimmed();
    return result;
}

} // namespace vantrel::TokenBreaks

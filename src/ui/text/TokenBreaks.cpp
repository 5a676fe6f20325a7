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
        return !isNoBreakSpace(before);
    if (endsAToken(before))
        return !endsAToken(after);
    if (opensAToken(after))
        return !opensAToken(before);
    // A hyphen joins two words; before a figure it is a minus sign.
    if (before == u'-' && at >= 2 && text[at - 2].isLetter() && after.isLetter())
        return true;
    return isIdeograph(before) && isIdeograph(after) && ideographRun(text, at) > longestWord;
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

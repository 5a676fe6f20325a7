#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vantrel::TokenBreaks {

// Whether a line may end before `text[at]`: after a blank that is no no-break space; after "~", "·",
// "/", "?", "&" or other punctuation; before an opening bracket; between two ideographs of a run
// longer than a word. Never inside a word, a number ("≤-7%", "-1~0"), an identifier
// ("act_cash_flow_net"), a name or a tag of a few ideographs ("贵州茅台", "快速跳水"); never between a
// figure and its unit ("+0.24 pp"), a label and its figure ("环比上期 48.4%"), or before a " · " that
// ends a text.
bool allowedAt(const QString& text, qsizetype at);

// Whether a line may end before `text[at]` right after a " · " that parts two pieces of the text: the
// place a line that would end inside the next piece ends at instead.
bool endsAPiece(const QString& text, qsizetype at);

// Every place `text` may break at, in order.
std::vector<qsizetype> of(const QString& text);

// The text cut at every place it may break at, in order, blanks around the pieces removed: the
// tokens no line may split.
QStringList pieces(const QString& text);

} // namespace vantrel::TokenBreaks

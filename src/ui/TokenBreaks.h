#pragma once

#include <QString>

#include <vector>

namespace vantrel::TokenBreaks {

// Whether a line may end before `text[at]`: after a blank; after "~", "_", "·", "/", "?", "&" or other
// punctuation; before an opening bracket; between two ideographs of a run longer than a word. Never
// inside a word, a number ("≤-7%", "-1~0"), a code ("act_cash_flow") or a short Chinese word ("环比上期").
bool allowedAt(const QString& text, qsizetype at);

// Every place `text` may break at, in order.
std::vector<qsizetype> of(const QString& text);

} // namespace vantrel::TokenBreaks

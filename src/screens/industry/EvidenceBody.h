#pragma once

#include "research/IndustryConstituentAnalyzer.h"

#include <QWidget>

#include <vector>

namespace vantrel {

class KPITile;
class ThemedLabel;
struct L10nStrings;

// The constituent evidence of one industry: six key-figure tiles, the equal-weight caveat and the
// top gainers, top losers and top turnover lists side by side.
class EvidenceBody : public QWidget {
    Q_OBJECT
public:
    EvidenceBody(const IndustryConstituentEvidence& evidence, const L10nStrings& l10n, QWidget* parent = nullptr);

    const std::vector<KPITile*>& tiles() const { return tiles_; }
    ThemedLabel* caveat() const { return caveat_; }
    // The three member lists, left to right.
    const std::vector<QWidget*>& memberLists() const { return lists_; }

private:
    QWidget* memberList(const QString& title, const std::vector<IndustryConstituentEvidence::Member>& members,
                        const L10nStrings& l10n);

    std::vector<KPITile*> tiles_;
    ThemedLabel* caveat_;
    std::vector<QWidget*> lists_;
};

} // namespace vantrel

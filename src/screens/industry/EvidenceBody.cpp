/*
 * Builds the whole panel once, in the constructor: the evidence is turned into tiles, a wrapping
 * caveat and lists whose rows come from memberRow. The evidence itself is not kept, so new figures
 * need a new EvidenceBody. The widgets are created without a parent and get one when their layout
 * is attached, so Qt's parent tree owns them, and caveat_ and lists_ merely point at them.
 */
#include "screens/industry/EvidenceBody.h"

#include "screens/industry/IndustryMatrixPresentation.h"
#include "ui/UiName.h"
#include "ui/UiText.h"
#include "ui/controls/TileGrid.h"
#include "ui/input/StockMenu.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"
#include "ui/text/ValueTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantrel {

namespace P = IndustryMatrixPresentation;
using ScreenWidgets::line;

namespace {

// The card's inner width on the widest page, until the first resize says otherwise.
constexpr int expectedWidth = 1160;

// The row is returned without a parent; the layout in memberList gives it one. The name's stretch
// of 1 takes the leftover width, which pushes the change and the turnover to the right.
QWidget* memberRow(const IndustryConstituentEvidence::Member& member)
{
    auto* row = new QWidget;
    // The code identifies a row within its list, but not within the whole body: a stock may stand
    // among both the gainers and the top turnover.
    row->setObjectName(uiText(member.thscode));
    StockMenu::offer(row, stockIdentity(member.thscode, member.name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(line(uiName(member.name), TextStyle::caption, ThemeColor::text), 1, Qt::AlignVCenter);
    auto* change = new ChangeText(member.change, true);
    change->setFont(TextStyles::font(TextStyle::caption, Digits::tabular));
    layout->addWidget(change, 0, Qt::AlignVCenter);
    layout->addWidget(line(P::turnoverText(member.turnover), TextStyle::caption, ThemeColor::muted, 56, Qt::AlignRight,
                           Digits::tabular),
                      0, Qt::AlignVCenter);
    return row;
}

} // namespace

EvidenceBody::EvidenceBody(const IndustryConstituentEvidence& evidence, const L10nStrings& l10n, QWidget* parent)
    : QWidget(parent)
{
    AdaptiveGrid* grid =
        tileGrid(P::evidenceTiles(evidence, l10n), {.expectedWidth = expectedWidth, .keepsCaptions = true});
    tiles_ = tilesOf(*grid);
    grid->setObjectName(QStringLiteral("evidenceTiles"));

    caveat_ = new ThemedLabel(uiText(l10n.equalWeightCaveat), TextStyle::caption, ThemeColor::accentStrong);
    caveat_->setWrapping(true);

    auto* lists = new QHBoxLayout;
    lists->setSpacing(14);
    // The order here is both the order on screen and the one memberLists() returns.
    lists_ = {memberList(uiText(l10n.topGainers), evidence.topGainers, l10n),
              memberList(uiText(l10n.topLosers), evidence.topLosers, l10n),
              memberList(uiText(l10n.topTurnover), evidence.topTurnover, l10n)};
    // Equal stretch shares the width evenly. Without the top alignment a short list would be
    // stretched to the height of the tallest, spreading its rows apart.
    for (QWidget* list : lists_)
        lists->addWidget(list, 1, Qt::AlignTop);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(grid);
    stack->addWidget(caveat_);
    stack->addLayout(lists);
}

QWidget* EvidenceBody::memberList(const QString& title, const std::vector<IndustryConstituentEvidence::Member>& members,
                                  const L10nStrings& l10n)
{
    auto* list = new QWidget;
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    stack->addWidget(new ThemedLabel(title, TextStyle::caption, ThemeColor::muted));
    // Members show in the order and number given; nothing is sorted or cut here.
    for (const auto& member : members)
        stack->addWidget(memberRow(member));
    if (members.empty())
        stack->addWidget(new ThemedLabel(uiText(l10n.noData), TextStyle::caption, ThemeColor::muted));
    return list;
}

} // namespace vantrel

#include "ui/controls/CollapsibleList.h"

#include "models/L10nStrings.h"
#include "ui/UiText.h"
#include "ui/controls/PlainButton.h"
#include "ui/input/ReadingOrder.h"
#include "ui/page/ScreenWidgets.h"
#include "ui/text/ThemedLabel.h"

#include <QVBoxLayout>

namespace vantrel {
namespace {

// Ids made unique by their occurrence, so that a repeated id still gets rows of its own.
QStringList uniqueKeys(const QStringList& ids)
{
    QStringList keys;
    keys.reserve(ids.size());
    QHash<QString, int> seen;
    for (const QString& id : ids) {
        const int occurrence = seen[id]++;
        keys << (occurrence == 0 ? id : id + QChar(0x1F) + QString::number(occurrence));
    }
    return keys;
}

} // namespace

CollapsibleListView::Texts CollapsibleListView::texts(const L10nStrings& l10n)
{
    return {uiText(l10n.showMore), uiText(l10n.showLess), uiText(l10n.noData)};
}

CollapsibleListView::CollapsibleListView(int limit, Texts texts, QWidget* parent)
    : QWidget(parent), limit_(std::max(limit, 0)), texts_(std::move(texts)), rowsHost_(new QWidget(this)),
      rowsLayout_(new QVBoxLayout(rowsHost_)),
      toggle_(new PlainButton(TextStyle::caption, ThemeColor::accentStrong, this)),
      noData_(new ThemedLabel(TextStyle::caption, ThemeColor::muted, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    stack->addWidget(rowsHost_);
    stack->addWidget(toggle_, 0, Qt::AlignLeft);
    stack->addWidget(noData_, 0, Qt::AlignLeft);
    connect(toggle_, &QAbstractButton::clicked, this, [this] {
        staged_ = !expanded_ && rowsHost_->isVisible();
        expanded_ = !expanded_;
        syncAndSettle();
    });
    sync();
}

void CollapsibleListView::retranslate(const Texts& texts)
{
    texts_ = texts;
    sync();
}

void CollapsibleListView::setLimit(int limit)
{
    limit_ = std::max(limit, 0);
    sync();
}

void CollapsibleListView::setExpanded(bool expanded)
{
    expanded_ = expanded;
    staged_ = false;
    sync();
}

void CollapsibleListView::unfoldRest()
{
    restQueued_ = false;
    if (!staged_)
        return; // folded again, or built whole since
    syncAndSettle();
}

void CollapsibleListView::syncAndSettle()
{
    sync();
    staged_ = restQueued_;
    // The card and the page around it take the list's new height in this turn, whatever holds it:
    // from the rows' host up, whose hints went stale as its rows were shown or hidden.
    ScreenWidgets::settlePage(rowsHost_);
    // The toggle pressed from the keyboard has moved to the list's new end: the page follows it there.
    if (toggle_->hasFocus())
        ReadingOrder::bringIntoView(*toggle_);
}

std::vector<QWidget*> CollapsibleListView::shownRows() const
{
    std::vector<QWidget*> shown;
    for (int i = 0; i < rowsLayout_->count(); ++i) {
        QWidget* row = rowsLayout_->itemAt(i)->widget();
        if (row && !row->isHidden())
            shown.push_back(row);
    }
    return shown;
}

void CollapsibleListView::replaceKeys(const QStringList& ids, bool rebuild)
{
    keys_ = uniqueKeys(ids);
    // Rows to refill are taken from ids that left and from ids that fall past the fold, so that a
    // refilled list keeps its rows on show instead of hiding some and showing others.
    const QSet<QString> kept(keys_.begin(), keys_.begin() + shownCount());
    for (auto row = rows_.begin(); row != rows_.end();) {
        if (rebuild) {
            delete row->second;
        } else if (!kept.contains(row->first)) {
            spareRows_.push_back(row->second);
        } else {
            ++row;
            continue;
        }
        row = rows_.erase(row);
    }
    // Kept rows take their records' new data when they are next placed.
    staleKeys_.clear();
    for (const auto& [key, row] : rows_)
        staleKeys_.insert(key);
    sync();
    qDeleteAll(spareRows_);
    spareRows_.clear();
}

int CollapsibleListView::shownCount() const
{
    return expanded_ ? itemCount() : std::min(limit_, itemCount());
}

QWidget* CollapsibleListView::rowFor(int index)
{
    if (spareRows_.empty())
        return buildRow(index);
    QWidget* row = spareRows_.back();
    spareRows_.pop_back();
    updateRow(row, index);
    return row;
}

void CollapsibleListView::sync()
{
    const int count = itemCount();
    int shown = shownCount();
    int budget = staged_ ? rowsPerTurn : count;
    // Showing a row under a visible page lays out the page there and then, from the row's parent up;
    // with the rows' layout off while they are shown, the page is laid out once, after them. (Hiding
    // the host instead would show every row on it again.)
    rowsLayout_->setEnabled(false);
    for (int i = 0; i < count; ++i) {
        const QString& key = keys_[i];
        auto found = rows_.find(key);
        if (found == rows_.end() && i < shown && budget == 0) {
            // The rest of the rows come in the next turns, in order.
            shown = i;
            if (!restQueued_) {
                restQueued_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { unfoldRest(); }, Qt::QueuedConnection);
            }
        }
        if (i >= shown) {
            if (found != rows_.end())
                found->second->hide();
            continue;
        }
        QWidget* row = nullptr;
        if (found == rows_.end()) {
            --budget;
            row = rowFor(i);
            rows_.emplace(key, row);
        } else {
            row = found->second;
            if (staleKeys_.remove(key))
                updateRow(row, i);
        }
        // Keep the layout in item order; moving a row already in place is skipped (looked up where it
        // should be, not searched for: a search of every row for every row is slow for a long list).
        const QLayoutItem* placed = rowsLayout_->itemAt(i);
        if (!placed || placed->widget() != row) {
            rowsLayout_->removeWidget(row);
            rowsLayout_->insertWidget(i, row);
        }
        row->show();
    }
    rowsLayout_->setEnabled(true);
    rowsLayout_->invalidate();
    rowsHost_->setVisible(count > 0);
    toggle_->setVisible(count > limit_);
    toggle_->setText(expanded_ ? texts_.showLess
                               : texts_.showMore + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')'));
    toggle_->updateGeometry();
    noData_->setText(texts_.noData);
    noData_->setVisible(count == 0);
}

} // namespace vantrel

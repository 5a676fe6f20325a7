#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QVBoxLayout;

namespace vantrel {

struct L10nStrings;
class PlainButton;
class ThemedLabel;

// A list folded to its first `limit` rows, with a toggle that unfolds all of it and folds it again, and
// a no-data line for an empty list. Rows are identified by their records' ids: a row whose id stays
// through an update keeps its widget (and its hover or selection state), and rows are only built once
// they are shown; a long list unfolded on show builds them over a few turns. With a row updater, an
// update refills the rows of ids that left (or fell past the fold) for the new ids instead of building
// rows anew. The folded state belongs to the list and survives updates of its items.
class CollapsibleListView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString showMore; // followed by " (count)" while folded
        QString showLess;
        QString noData;
    };

    static Texts texts(const L10nStrings& l10n);

    CollapsibleListView(int limit, Texts texts, QWidget* parent = nullptr);

    void retranslate(const Texts& texts);
    void setLimit(int limit);
    int limit() const { return limit_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

    int itemCount() const { return static_cast<int>(keys_.size()); }
    // The rows on show, in order.
    std::vector<QWidget*> shownRows() const;
    PlainButton* toggle() const { return toggle_; }
    ThemedLabel* noDataLabel() const { return noData_; }

protected:
    // Called by CollapsibleList with the ids of the new items, in order; `rebuild` drops every row (used
    // when no row updater is given).
    void replaceKeys(const QStringList& ids, bool rebuild);
    virtual QWidget* buildRow(int index) = 0;
    virtual void updateRow(QWidget* row, int index) = 0;

private:
    // Rows built for an unfold in one turn of the event loop: a long list unfolds over a few turns,
    // each within a frame, the card and page laid out for the rows shown so far.
    static constexpr int rowsPerTurn = 32;

    void sync();
    void unfoldRest();
    // Shows the rows the state asks for, then lays out the page around them in this turn.
    void syncAndSettle();
    int shownCount() const;
    // A row for the item at `index`: a spare one refilled, else a new one.
    QWidget* rowFor(int index);

    int limit_;
    Texts texts_;
    bool expanded_ = false;
    bool staged_ = false; // an unfold on show builds its rows a few turns' worth at a time
    bool restQueued_ = false; // the next turn's rows are asked for
    QStringList keys_;
    QSet<QString> staleKeys_; // kept rows not yet given their records' new data
    std::vector<QWidget*> spareRows_; // rows of ids that left, to be refilled for new ids
    std::map<QString, QWidget*> rows_;
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
    PlainButton* toggle_;
    ThemedLabel* noData_;
};

// The typed face of the list: the screen gives each record's id, a row builder and, optionally, a row
// updater that refreshes a kept row with its record's new data in place.
template <class Record>
class CollapsibleList : public CollapsibleListView {
public:
    using IdOf = std::function<QString(const Record&)>;
    using RowBuilder = std::function<QWidget*(const Record&)>;
    using RowUpdater = std::function<void(QWidget*, const Record&)>;

    CollapsibleList(IdOf idOf, RowBuilder build, RowUpdater update, int limit, Texts texts, QWidget* parent = nullptr)
        : CollapsibleListView(limit, std::move(texts), parent), idOf_(std::move(idOf)), build_(std::move(build)),
          update_(std::move(update))
    {}

    void setItems(std::vector<Record> items)
    {
        items_ = std::move(items);
        QStringList ids;
        ids.reserve(static_cast<qsizetype>(items_.size()));
        for (const Record& record : items_)
            ids << idOf_(record);
        replaceKeys(ids, !update_);
    }
    const std::vector<Record>& items() const { return items_; }

protected:
    QWidget* buildRow(int index) override { return build_(items_[static_cast<std::size_t>(index)]); }
    void updateRow(QWidget* row, int index) override
    {
        if (update_)
            update_(row, items_[static_cast<std::size_t>(index)]);
    }

private:
    IdOf idOf_;
    RowBuilder build_;
    RowUpdater update_;
    std::vector<Record> items_;
};

} // namespace vantrel

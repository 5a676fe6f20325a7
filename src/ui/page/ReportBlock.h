#pragma once

#include "ui/layout/StagedBuild.h"
#include "ui/page/ScreenWidgets.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace vantrel {

class MainExecutor;

// The block of a screen's page that shows its report: one widget just before a part of the page
// (the report bar, say), as a rule a column of cards. Its cards come a step a turn, the page settled
// after each, so that no one turn builds, lays out and paints a whole report; a block that goes is
// taken out of the page at once and deleted once the event in hand is over, since a click in it may
// be what sent it.
class ReportBlock {
public:
    explicit ReportBlock(std::shared_ptr<MainExecutor> executor, QString name = QStringLiteral("reportBlock"));
    ReportBlock(const ReportBlock&) = delete;
    ReportBlock& operator=(const ReportBlock&) = delete;

    // Where the block goes: into `page`, just before `following`.
    void placeBefore(QVBoxLayout* page, QWidget* following);

    // The block on show, or null.
    QWidget* widget() const { return block_; }
    // The column of the block's cards, put into the page and shown if it is not there yet.
    QVBoxLayout* column();
    // An empty column like the block's, to fill before it is put in the page.
    QWidget* newColumn() const;
    // `card` at the foot of the column, shown at once.
    void add(QWidget* card);
    // `block` in the place of the block on show, shown at once; it keeps its own name. The steps of a
    // build go on, so that its first step may put in the block the others fill.
    void put(QWidget* block);

    // Runs `steps`, the first at once and each next one a turn later, settling the page after each as
    // after `change`, and tells the screen once the last is done (ScreenPage::blockBuilt); steps still
    // waiting from an earlier build are dropped.
    void build(std::deque<std::function<void()>> steps, ScreenWidgets::Change change = ScreenWidgets::Change::parts);
    // Whether steps of the latest build are still waiting.
    bool pending() const { return steps_.pending(); }
    // The page laid out at once round what changed in the block.
    void settle(ScreenWidgets::Change change = ScreenWidgets::Change::parts);
    // The block out of the page, and the steps still waiting dropped.
    void drop();

private:
    void tellBuilt() const;

    QString name_;
    QVBoxLayout* page_ = nullptr;
    QWidget* following_ = nullptr;
    QPointer<QWidget> block_;
    StagedBuild steps_;
};

} // namespace vantrel

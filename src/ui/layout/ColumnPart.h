#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

namespace vantrel {

namespace ColumnParts {

// An empty column for parts, `spacing` apart, named `name`.
QWidget* column(int spacing, const QString& name);
// Such a column put at `index` of `page` and shown.
QWidget* insertColumn(QBoxLayout* page, int index, int spacing, const QString& name);

// Shows `part`, just put into `column`, at once and at the column's width, without laying out the
// column at its present height on the way: showing a widget lays out its parent there and then,
// which squeezes every other part into the old height until the levels above have made room. The
// caller settles the page (ScreenWidgets::settlePage) once it has put in what it puts in.
void showInColumn(QBoxLayout* column, QWidget* part);

// Takes `part` out of its column, hidden, and deletes it once the event in hand is over: a click in
// it may be what changed what the column shows.
void retire(QBoxLayout* column, QWidget* part);

} // namespace ColumnParts

// One card of a column of cards that a screen brings up to date on each change. While the card
// shows the same content it stays where it is, untouched (no widget built, moved or shown again);
// when the content changes a new card takes its place, and so it does in a column that replaced the
// one the card was in. Parts are placed from the top of the column down, so that each one's index
// counts the parts above it.
template <class Content, class Widget = QWidget>
class ColumnPart {
public:
    // The part at `index` of `column`, showing `content`: the card on show, or a new one from `build`.
    template <class Build>
    Widget* place(QBoxLayout* column, int index, Content content, Build&& build)
    {
        if (widget_ && shown_ == content && widget_->parentWidget() == column->parentWidget()) {
            if (column->indexOf(widget_) != index) {
                column->removeWidget(widget_);
                column->insertWidget(index, widget_);
            }
            return widget_;
        }
        const QPointer<Widget> replaced = widget_;
        widget_ = std::forward<Build>(build)();
        shown_ = std::move(content);
        column->insertWidget(index, widget_);
        ColumnParts::showInColumn(column, widget_); // at once, not when the layout's queued show comes round
        if (replaced)
            ColumnParts::retire(column, replaced);
        return widget_;
    }

    // The part out of the column, if it is there.
    void remove(QBoxLayout* column)
    {
        if (widget_)
            ColumnParts::retire(column, widget_);
        widget_ = nullptr;
        shown_.reset();
    }

    Widget* widget() const { return widget_; }

private:
    QPointer<Widget> widget_;
    std::optional<Content> shown_;
};

} // namespace vantrel

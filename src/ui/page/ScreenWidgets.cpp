#include "ui/page/ScreenWidgets.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"
#include "ui/controls/SectionCard.h"
#include "ui/input/BusyControls.h"
#include "ui/input/ReadingOrder.h"
#include "ui/layout/AdaptiveGrid.h"
#include "ui/page/ModuleHeader.h"
#include "ui/page/ModuleStatusBar.h"
#include "ui/page/ModuleTable.h"
#include "ui/page/ProvenanceCard.h"
#include "ui/page/ReportBar.h"
#include "ui/text/FittedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vantrel::ScreenWidgets {

QHBoxLayout* rowLayout(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* columnLayout(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

namespace {

// The scroll area of a page. A control turned off for the work it starts keeps the keyboard focus
// (setEnabledKeepingFocus). One that disables or hides itself otherwise hands the focus on to the next
// control that takes no text, so that the next key typed goes into no field, or else to the page; the
// page stays where the user left it instead of scrolling that control into view. Focus moved by the
// keyboard still brings it into view.
// A control that goes with a card the page makes anew (a row pressed from the keyboard selects, and
// its list is rebuilt) hands the focus on to its counterpart in the new card, once that is there.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override
    {
        QWidget* leaving = window()->focusWidget();
        if (!leaving || (leaving->isEnabled() && leaving->isVisible()))
            return QScrollArea::focusNextPrevChild(next);
        if (keepsFocusWhileTurnedOff(*leaving))
            return true;
        QPointer<QWidget> taker = nextTextlessControl(leaving, next);
        if (taker)
            taker->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
        if (!leaving->isVisible() && isAncestorOf(leaving)) {
            // A control that took the focus from a gone one and goes too keeps the first one's place.
            if (!gonePlace_ || holder_ != leaving)
                gonePlace_ = ReadingOrder::placeOf(*leaving, *this);
            holder_ = taker ? taker.data() : static_cast<QWidget*>(this);
            turnsLeft_ = turnsToRebuild;
            QTimer::singleShot(0, this, [this] { focusCounterpart(); });
        }
        return true;
    }

private:
    // A card made anew is put together over a few turns of the event loop.
    static constexpr int turnsToRebuild = 8;

    // Gives the focus to the control that stands where the gone one stood once it is there, unless the
    // user has moved the focus on from the control that holds it meanwhile.
    void focusCounterpart()
    {
        if (!gonePlace_)
            return;
        if (QApplication::focusWidget() != holder_) {
            gonePlace_.reset();
        } else if (QWidget* same = ReadingOrder::controlAt(*this, *gonePlace_)) {
            gonePlace_.reset();
            same->setFocus(Qt::OtherFocusReason);
        } else if (--turnsLeft_ > 0) {
            QTimer::singleShot(
                0, this, [this] { focusCounterpart(); });
        } else {
            gonePlace_.reset();
        }
    }

    // The control after (or before) `from` in the focus chain, on this page, that takes the focus from
    // the keyboard and no typed text.
    QWidget* nextTextlessControl(QWidget* from, bool next) const
    {
        for (QWidget* candidate = step(from, next); candidate && candidate != from; candidate = step(candidate, next))
            if (candidate->isEnabled() && candidate->isVisible() && (candidate->focusPolicy() & Qt::TabFocus) &&
                !candidate->testAttribute(Qt::WA_InputMethodEnabled) && isAncestorOf(candidate))
                return candidate;
        return nullptr;
    }

    static QWidget* step(QWidget* widget, bool next)
    {
        return next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    }

    std::optional<ReadingOrder::Place> gonePlace_;
    QPointer<QWidget> holder_;
    int turnsLeft_ = 0;
};

} // namespace

QScrollArea* pageScrollArea(QWidget* parent)
{
    return new PageScrollArea(parent);
}

QVBoxLayout* scrollingPage(QWidget* screen, int maximumWidth, int spacing)
{
    QScrollArea* scroll = pageScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The page shows the screen's own background, painted in the theme's colour.
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Neither paints anything of its own: a page that grows or shrinks repaints only what moved.
    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    canvas->setAttribute(Qt::WA_StaticContents);
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* pageWidget = new QWidget;
    pageWidget->setAttribute(Qt::WA_StaticContents);
    pageWidget->setMaximumWidth(maximumWidth);
    centring->addWidget(pageWidget);
    scroll->setWidget(canvas);

    auto* page = new QVBoxLayout(pageWidget);
    page->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    page->setSpacing(spacing);
    return page;
}

ModuleHeader* header(QVBoxLayout* page, AppViewModel& viewModel, AgentModule module,
                     std::initializer_list<QWidget*> trailing)
{
    auto* result = new ModuleHeader(viewModel, module);
    for (QWidget* control : trailing)
        result->addTrailing(control);
    page->addWidget(result);
    // The page's scroll area holds the focus while no control does; a screen reader names it after
    // the screen.
    for (QWidget* up = page->parentWidget(); up; up = up->parentWidget())
        if (auto* area = dynamic_cast<PageScrollArea*>(up)) {
            followLanguage(area, viewModel, [area, module](const L10nStrings& l10n) {
                area->setAccessibleName(moduleName(module, l10n));
            });
            break;
        }
    return result;
}

ModuleStatusBar* statusBar(QVBoxLayout* page, ModuleModel& model, const L10nStrings& l10n)
{
    auto* result = new ModuleStatusBar(ModuleStatusBar::texts(l10n));
    result->setSpacing(page->spacing());
    result->follow(model);
    auto* header = qobject_cast<ModuleHeader*>(page->itemAt(0) ? page->itemAt(0)->widget() : nullptr);
    for (QWidget* up = page->parentWidget(); up && header; up = up->parentWidget())
        if (auto* area = dynamic_cast<PageScrollArea*>(up)) {
            result->floatOver(*area, *header);
            return result;
        }
    page->addWidget(result);
    return result;
}

ThemedLabel* settingsSaveLine(AppViewModel& viewModel, std::optional<SettingsMember> member)
{
    auto* result = new ThemedLabel(TextStyle::caption, ThemeColor::danger);
    result->setObjectName(QStringLiteral("settingsSaveFailure"));
    result->setWrapping(true);
    const auto refresh = [result, &viewModel, member] {
        const auto& failure = viewModel.settingsSaveError();
        const bool shown = failure && (!member || viewModel.isUnsaved(*member));
        if (shown)
            result->setText(uiText(*failure));
        // Not shown on its own before it has a place: it then appears with its parent.
        if (result->parentWidget() || !shown)
            result->setVisible(shown);
    };
    refresh();
    followModel(result, viewModel, refresh);
    return result;
}

ReportBar* reportBar(QVBoxLayout* page, const L10nStrings& l10n)
{
    auto* result = new ReportBar(ReportBar::texts(l10n));
    page->addWidget(result);
    return result;
}

ProvenanceCard* provenance(QVBoxLayout* page, const L10nStrings& l10n)
{
    auto* result = new ProvenanceCard(ProvenanceCard::texts(l10n));
    page->addWidget(result);
    return result;
}

void endPage(QVBoxLayout* page)
{
    page->addStretch(1);
    page->addSpacing(20);
}

QWidget* hstack(std::initializer_list<QWidget*> children, int spacing, Qt::Alignment alignment, bool filler)
{
    auto* row = new QWidget;
    row->setAttribute(Qt::WA_StaticContents);
    QHBoxLayout* layout = rowLayout(row, spacing);
    for (QWidget* child : children)
        layout->addWidget(child, filler ? 0 : 1, alignment);
    if (filler)
        layout->addStretch(1);
    return row;
}

QWidget* vstack(std::initializer_list<QWidget*> children, int spacing)
{
    auto* column = new QWidget;
    column->setAttribute(Qt::WA_StaticContents);
    QVBoxLayout* layout = columnLayout(column, spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return column;
}

QWidget* pair(QWidget* left, QWidget* right)
{
    return hstack({left, right}, rowSpacing, Qt::AlignTop, false);
}

QWidget* stackingPair(QWidget* left, QWidget* right, int expectedWidth, std::optional<int> leastColumn)
{
    const int column =
        leastColumn.value_or(std::max(left->minimumSizeHint().width(), right->minimumSizeHint().width()));
    return new AdaptiveGrid({left, right}, column, rowSpacing, expectedWidth, 2);
}

ThemedLabel* label(const QString& text, TextStyle style, Tint color, QFont::Weight weight, Digits digits)
{
    auto* result = new ThemedLabel(text, style, color);
    result->setFont(TextStyles::font(style, weight, digits));
    return result;
}

ThemedLabel* label(const QString& text, TextStyle style, Tint color)
{
    return new ThemedLabel(text, style, color);
}

FittedText* line(const QString& text, TextStyle style, Tint color, std::optional<int> width, Qt::Alignment alignment,
                 Digits digits)
{
    auto* result = new FittedText(color);
    result->setFont(TextStyles::font(style, digits));
    result->setDigits(digits);
    result->setMinimumScale(1.0);
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setText(text);
    if (width)
        result->setFixedWidth(*width);
    return result;
}

namespace {

// A widget's layout forgets what it measured, and so do the layouts nested in it (a card's body):
// a layout asked for its hints before it is next activated would otherwise answer from them.
void forgetHints(QLayout* layout)
{
    layout->invalidate();
    for (int i = 0; QLayoutItem* item = layout->itemAt(i); ++i)
        if (QLayout* nested = item->layout())
            forgetHints(nested);
}

// Lays out every layout inside `root`, each part's before that of the part holding it, so that a part
// whose hints changed (a text refilled in place) tells the level above before that one is laid out:
// left to its queued request, it would show at its old size for a turn a level. A layout with nothing
// new in it returns at once. `root` itself is left to the levels above, which give it its size first.
void activateInnermostFirst(QWidget* root)
{
    std::vector<QPointer<QWidget>> parts{root};
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (QObject* child : parts[i]->children())
            if (auto* part = qobject_cast<QWidget*>(child); part && !part->isWindow())
                parts.emplace_back(part);
    for (auto part = parts.rbegin(); part + 1 != parts.rend(); ++part)
        if (QLayout* layout = *part ? (*part)->layout() : nullptr)
            layout->activate();
}

} // namespace

void settlePage(QWidget* changed, Change change)
{
    if (!changed->isVisible())
        return; // laid out when it is shown
    if (change == Change::refill)
        activateInnermostFirst(changed);
    // From `changed` up to the scroll area's page, or to the window: each level learns that the
    // hints of the one below are stale.
    std::vector<QWidget*> levels;
    QScrollArea* scroll = nullptr;
    for (QWidget* level = changed; level && !level->isWindow(); level = level->parentWidget()) {
        levels.push_back(level);
        if (QLayout* layout = level->layout())
            forgetHints(layout);
        level->updateGeometry();
        const QWidget* viewport = level->parentWidget();
        scroll = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (scroll && scroll->widget() == level)
            break;
        scroll = nullptr;
    }
    if (scroll) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(scroll, &request); // the page resized to what it now needs
    } else if (QLayout* top = changed->window()->layout()) {
        top->activate();
    }
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if (QLayout* layout = (*level)->layout()) {
            layout->activate();
        } else {
            // A container that places its children itself (a grid) does so on a layout request.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(*level, &request);
        }
    }
}

SectionCard* card(const QString& title, QWidget* content)
{
    auto* result = new SectionCard(title);
    result->body()->addWidget(content);
    return result;
}

} // namespace vantrel::ScreenWidgets

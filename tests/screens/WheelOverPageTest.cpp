// The wheel in the main window over the fake market: the page is the one vertical scroller, so a
// vertical turn anywhere on it scrolls it, over the sideways-scrolling tables and over the closed
// pickers too; only a sideways turn (or Shift with the wheel) scrolls a table, whose leading column
// stays in view.

#include "app/MainWindow.h"
#include "app/ModulesView.h"
#include "app/RootView.h"
#include "models/FinancialHealthModel.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "support-qt/WheelTurns.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/text/FittedText.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vantrel {
namespace {

using testing::WheelTurn;

// The tests run at both sizes unless they name one. The picker test takes entry 0, so the narrow
// size has to stay first. A table may need sideways scrolling at one size and fit whole at the
// other, so the tests that need it check the strip's maximum first.
constexpr std::array narrowAndWide{QSize(960, 664), QSize(1240, 824)};

// A screen with a sideways-scrolling table: what the user does first so that it shows one, and the
// table's strip.
struct TableCase {
    const char* name;
    AgentModule module;
    // May be left empty where the screen shows its table without any action; open() checks it
    // before calling it and waits for the loads again afterwards.
    std::function<void(AppViewModel&)> fill;
    // The object name by which stripOf() finds the strip among the screen's shown children.
    const char* strip;
};

std::vector<TableCase> tableCases()
{
    return {
        {"cashflow", AgentModule::cashFlowAudit, {}, "screeningScroll"},
        {"health", AgentModule::financialHealth,
         [](AppViewModel& app) {
             // The query is set before search() is called. Nothing waits here, because open()
             // settles once this function returns.
             app.financialHealth().setQuery("宁德时代");
             app.financialHealth().search();
         },
         "periodScroll"},
    };
}

std::string described(const char* name, QSize size)
{
    return std::string(name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The application comes from the ServedApp base, so it is built before the window member that
// takes it and outlives it. Each test gets its own window and goes through open() for every
// screen, then measures page and strip offsets around the turns it sends.
class WheelOverPageTest : public ::testing::Test, protected testing::ServedApp {
protected:
    // The module's screen in the main window at that size, its loads done.
    QWidget& open(AgentModule module, QSize size, const std::function<void(AppViewModel&)>& fill = {})
    {
        // The size is set before the window shows, so the screen is laid out at the size under
        // test from the start.
        window.resize(size);
        window.show();
        app.setSelectedModule(module);
        // The module's own loads have to end before `fill` acts on it, and the screen is fetched
        // only after the last settle().
        settle();
        if (fill) {
            fill(app);
            settle();
        }
        return *window.root()->modules()->screen();
    }

    // Waits for every module, not only the open one, so a load left over from another screen
    // cannot change the layout in the middle of a measurement. Running past the 60 seconds fails
    // the test through EXPECT_TRUE but does not stop it.
    void settle()
    {
        EXPECT_TRUE(executor->runUntil(
            [this] {
                const auto modules = app.modules();
                return std::none_of(modules.begin(), modules.end(),
                                    [](ModuleModel* model) { return model->isLoading(); });
            },
            std::chrono::seconds(60)));
        // Handling one layout request can post others for the parents or children, so several
        // rounds run before a caller reads positions or offsets.
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
    }

    static QScrollArea* pageOf(QWidget& screen)
    {
        // The null name matches any name, and the search stops at direct children, so a scroll
        // area nested deeper in the screen is not taken for the page.
        return screen.findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    }

    static int pageOffset(QWidget& screen) { return pageOf(screen)->verticalScrollBar()->value(); }

    static HorizontalScroller* stripOf(QWidget& screen, const TableCase& table)
    {
        return testing::shownChild<HorizontalScroller>(&screen, QString::fromLatin1(table.strip));
    }

    // The table's first line under its header, scrolled into the page's view.
    static QWidget* firstLine(QWidget& screen, HorizontalScroller& strip)
    {
        // Item 0 of the strip's layout is the header row, so item 1 is the first line of figures.
        QWidget* line = strip.widget()->layout()->itemAt(1)->widget();
        // This can move the page, so callers read the page offset only after calling firstLine().
        pageOf(screen)->ensureWidgetVisible(line);
        QApplication::processEvents();
        return line;
    }

    // A point of the strip's view on the line, past the pinned column.
    static QPoint overLine(HorizontalScroller& strip, QWidget& line)
    {
        // The x is counted in the strip's viewport, so it stays put however far the table is
        // scrolled: a viewport 900 wide gives 600. The y is mapped from the line, so the point has
        // to be computed again once the page layout changes. Multiplying before dividing matters,
        // as 2 / 3 alone is 0 in integers.
        return {strip.viewport()->width() * 2 / 3, line.mapTo(strip.viewport(), line.rect().center()).y()};
    }

    QByteArray savedSettings() const
    {
        // A file that cannot be opened reads as an empty array. Two readings with no file are
        // therefore equal, while settings written between them show up as a difference.
        QFile file(QString::fromStdString((temporary.path() / "settings.json").string()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MainWindow window{app, [] {}};
};

TEST_F(WheelOverPageTest, AVerticalTurnOverATableScrollsThePageAndLeavesTheTable)
{
    for (const TableCase& table : tableCases()) {
        for (const QSize size : narrowAndWide) {
            SCOPED_TRACE(described(table.name, size));
            QWidget& screen = open(table.module, size, table.fill);
            HorizontalScroller* strip = stripOf(screen, table);
            ASSERT_NE(strip, nullptr);
            QWidget* line = firstLine(screen, *strip);
            // Where the pointer is, and the turn.
            const std::vector<std::tuple<const char*, QWidget*, WheelTurn>> turns = {
                {"wheel over a line", line, testing::wheelDown},
                {"touchpad over a line", line, testing::touchpadDown},
                {"wheel over the strip's bar", strip->horizontalScrollBar(), testing::wheelDown},
            };
            for (const auto& [name, over, turn] : turns) {
                SCOPED_TRACE(name);
                if (!over->isVisible())
                    continue; // a bar the table does not need
                // The bar can lie below the part of the page on view, so it is brought in first;
                // the page offset is read afterwards, or this scrolling would count as the effect
                // of the turn.
                pageOf(screen)->ensureWidgetVisible(over);
                QApplication::processEvents();
                const int page = pageOffset(screen);
                // The page needs room left below, or a turn that reached it properly would still
                // leave the offset unchanged.
                ASSERT_LT(page, pageOf(screen)->verticalScrollBar()->maximum());
                const int sideways = strip->horizontalScrollBar()->value();
                // Over a line the event goes to the strip's viewport at a point past the pinned
                // column. The line can be wider than the viewport, so its own centre need not be
                // on view.
                if (over == line)
                    testing::turnWheel(*strip->viewport(), overLine(*strip, *line), turn);
                else
                    testing::turnWheel(*over, turn);
                EXPECT_GT(pageOffset(screen), page);
                EXPECT_EQ(strip->horizontalScrollBar()->value(), sideways);
            }
        }
    }
}

// The page turned down with the wheel while the pointer stays where the table passes under it, its
// lines and then its scroll bar: the page goes as far as the same turns over its own scroll bar take it.
TEST_F(WheelOverPageTest, TurnsUnderAStillPointerScrollThePageAsFarAsOverItsBar)
{
    // Half of the turns bring the strip's bar up to the pointer and the other half carry on from
    // there, so the pointer meets both the lines and the bar.
    constexpr int turns = 14;
    for (const TableCase& table : tableCases()) {
        for (const QSize size : narrowAndWide) {
            SCOPED_TRACE(described(table.name, size));
            QWidget& screen = open(table.module, size, table.fill);
            HorizontalScroller* strip = stripOf(screen, table);
            QScrollArea* page = pageOf(screen);
            QScrollBar* pageBar = page->verticalScrollBar();
            strip->horizontalScrollBar()->setValue(0);
            // The pointer mid-view; the page starts where the strip's bar reaches it half-way through.
            const int middle = page->viewport()->height() / 2;
            // The point is in window coordinates and computed once. The turns go to the window at
            // this point, so whatever has scrolled under it receives each one.
            const QPoint pointer = page->viewport()->mapTo(
                &window, QPoint(strip->mapTo(page->viewport(), strip->rect().center()).x(), middle));
            // Measured within the page's content, not its viewport, so the value does not depend
            // on where the page is scrolled now.
            const int bar = strip->horizontalScrollBar()->mapTo(page->widget(), QPoint(0, 0)).y();
            // With 3 lines a turn and a single step of 20, a turn is worth 60 and seven turns 420.
            // A bar at 1200 and a middle of 300 then give a start of 480; after seven turns the
            // offset is 900 and the bar stands at 1200 - 900 = 300, under the pointer. A bar near
            // the top would give a negative start, hence the floor of 0.
            const int start =
                std::max(0, bar - middle - turns / 2 * QApplication::wheelScrollLines() * pageBar->singleStep());
            pageBar->setValue(start);
            for (int turn = 0; turn < turns; ++turn)
                testing::turnWheel(window, pointer, testing::wheelDown);
            const int underPointer = pageBar->value();
            // The second run begins at the same offset and sends the same turns to the page's own
            // bar, which gives the distance to compare with.
            pageBar->setValue(start);
            for (int turn = 0; turn < turns; ++turn)
                testing::turnWheel(*pageBar, testing::wheelDown);
            EXPECT_EQ(underPointer, pageBar->value());
            EXPECT_EQ(strip->horizontalScrollBar()->value(), 0) << "the table not scrolled sideways";
        }
    }
}

TEST_F(WheelOverPageTest, ASidewaysTurnOrShiftWithTheWheelScrollsTheTableAlone)
{
    // The turn, and whether it moves the table by one step of button 7.
    const std::vector<std::tuple<const char*, WheelTurn, bool>> turns = {
        {"button 7", testing::wheelRight, true},
        {"Shift with the wheel", testing::shiftWheelDown, true},
        {"Shift with button 7", {testing::wheelRight.angle, {}, Qt::ShiftModifier}, true},
        {"touchpad sideways", testing::touchpadRight, false}};
    for (const TableCase& table : tableCases()) {
        for (const QSize size : narrowAndWide) {
            SCOPED_TRACE(described(table.name, size));
            QWidget& screen = open(table.module, size, table.fill);
            HorizontalScroller* strip = stripOf(screen, table);
            QScrollBar* sideways = strip->horizontalScrollBar();
            if (sideways->maximum() == 0)
                continue; // the whole table fits
            QWidget* line = firstLine(screen, *strip);
            // Filled by the first turn in the list, so the plain button 7 has to stay first. If it
            // moves the table to 60, each later turn marked as a step must also land on 60; the
            // touchpad turn need only move it.
            std::optional<int> step;
            for (const auto& [name, turn, byStep] : turns) {
                SCOPED_TRACE(name);
                // Each turn starts from the left edge, so the offset after it is the distance it
                // moved.
                sideways->setValue(0);
                const int page = pageOffset(screen);
                testing::turnWheel(*strip->viewport(), overLine(*strip, *line), turn);
                EXPECT_GT(sideways->value(), 0);
                if (!step)
                    step = sideways->value();
                if (byStep)
                    EXPECT_EQ(sideways->value(), *step) << "a step, not a page";
                EXPECT_EQ(pageOffset(screen), page);
                const int scrolled = sideways->value();
                // The offset is above 0 here, so there is room to turn back.
                testing::turnWheel(*strip->viewport(), overLine(*strip, *line), testing::wheelLeft);
                EXPECT_LT(sideways->value(), scrolled) << "button 6 turns it back";
            }
        }
    }
}

TEST_F(WheelOverPageTest, TheLeadingColumnKeepsItsPixelsWhileTheRestScrollsUnderIt)
{
    for (const TableCase& table : tableCases()) {
        for (const QSize size : narrowAndWide) {
            SCOPED_TRACE(described(table.name, size));
            QWidget& screen = open(table.module, size, table.fill);
            HorizontalScroller* strip = stripOf(screen, table);
            if (strip->horizontalScrollBar()->maximum() == 0)
                continue;
            // Both pictures need the table at its left edge for the start. All page scrolling also
            // comes before the first grab, since a vertical shift would change the pixels of both
            // areas.
            strip->horizontalScrollBar()->setValue(0);
            QWidget* line = firstLine(screen, *strip);
            pageOf(screen)->ensureWidgetVisible(strip, 0, 0);
            QApplication::processEvents();
            // The first cell of the header row stands for the whole leading column.
            const QWidget* leading = strip->widget()->layout()->itemAt(0)->widget()->layout()->itemAt(0)->widget();
            // The gap after the column belongs to the pinned part: a cell 140 wide with a spacing
            // of 10 gives 150, so the column covers x 0 to 149 of the view and the rest starts at
            // 150.
            const int pinned = leading->width() + strip->widget()->layout()->itemAt(0)->widget()->layout()->spacing();
            // In window coordinates, because the pictures are grabbed from the window and so show
            // what is painted over what.
            const QRect view(strip->viewport()->mapTo(&window, QPoint(0, 0)), strip->viewport()->size());
            const QRect column(view.topLeft(), QSize(pinned, view.height()));
            const QRect rest(view.topLeft() + QPoint(pinned, 0), QSize(view.width() - pinned, view.height()));
            const QImage columnBefore = window.grab(column).toImage();
            const QImage restBefore = window.grab(rest).toImage();
            for (int step = 0; step < 3; ++step)
                testing::turnWheel(*strip->viewport(), overLine(*strip, *line), testing::wheelRight);
            QApplication::processEvents();
            // Without this check an unmoved table would pass the comparison of the leading column
            // for the wrong reason.
            ASSERT_GT(strip->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(window.grab(column).toImage(), columnBefore) << "the first column and its caption stay";
            EXPECT_NE(window.grab(rest).toImage(), restBefore) << "the other columns moved";
        }
    }
}

// Takes a FittedText or a QLabel. The caption has to be one of the two, as the result of the
// second cast is used directly. For a FittedText this is its whole text, not the part drawn.
QString captionText(const QWidget* caption)
{
    if (const auto* fitted = qobject_cast<const FittedText*>(caption))
        return fitted->text();
    return qobject_cast<const QLabel*>(caption)->text();
}

TEST_F(WheelOverPageTest, ACaptionCutByTheStripsEdgeOrTheLeadingColumnShowsWholeOnHover)
{
    for (const TableCase& table : tableCases()) {
        for (const QSize size : narrowAndWide) {
            SCOPED_TRACE(described(table.name, size));
            QWidget& screen = open(table.module, size, table.fill);
            HorizontalScroller* strip = stripOf(screen, table);
            if (strip->horizontalScrollBar()->maximum() == 0)
                continue;
            pageOf(screen)->ensureWidgetVisible(strip, 0, 0);
            QApplication::processEvents();
            QWidget* header = strip->widget()->layout()->itemAt(0)->widget();
            const QRect view(strip->viewport()->mapTo(&window, QPoint(0, 0)), strip->viewport()->size());
            // Maps anew on each call, so it gives the caption's place after the latest scroll.
            const auto inWindow = [&](QWidget* caption) {
                return QRect(caption->mapTo(&window, QPoint(0, 0)), caption->size());
            };
            // The strip's edge across the middle of the last caption.
            QWidget* last = header->layout()->itemAt(header->layout()->count() - 2)->widget(); // before the stretch
            // A caption spanning 900 to 1000 has its centre at 950; with a viewport 800 wide the
            // offset becomes 150, the caption moves to 750 to 850 and the edge at 800 cuts it in
            // the middle.
            strip->horizontalScrollBar()->setValue(last->geometry().center().x() - strip->viewport()->width());
            QApplication::processEvents();
            ASSERT_GT(inWindow(last).right(), view.right());
            // Two pixels inside the edge, on the part of the caption that is still on view.
            EXPECT_EQ(testing::windowHoverText(window, QPoint(view.right() - 2, inWindow(last).center().y())),
                      captionText(last))
                << "the caption at the strip's edge";

            // A small offset pushes the start of the second caption under the leading column and
            // leaves its end showing.
            strip->horizontalScrollBar()->setValue(30);
            QApplication::processEvents();
            QWidget* second = header->layout()->itemAt(1)->widget();
            // Read after the scroll. A leading caption ending at 340 with a spacing of 10 gives
            // 350, and the hover point is then 352, just past the pinned part.
            const int pinnedRight =
                inWindow(header->layout()->itemAt(0)->widget()).right() + header->layout()->spacing();
            // The hover point has to lie on the second caption, or the text read there would
            // belong to something else.
            ASSERT_GT(inWindow(second).right(), pinnedRight + 2);
            EXPECT_EQ(testing::windowHoverText(window, QPoint(pinnedRight + 2, inWindow(second).center().y())),
                      captionText(second))
                << "the caption going under the first column";
        }
    }
}

// Every closed pop-up choice, date field and spin field of every screen: a turn over it scrolls the
// page, down and back up, and changes nothing of what it shows or of the saved settings.
TEST_F(WheelOverPageTest, APickerLetsTheWheelPassToThePage)
{
    // Counted so that a search that finds no controls cannot let the test pass with nothing
    // checked.
    int pickers = 0;
    for (const AgentModule module : allAgentModules) {
        QWidget& screen = open(module, narrowAndWide[0]);
        std::vector<QWidget*> controls;
        for (QComboBox* combo : testing::shownChildren<QComboBox>(&screen))
            controls.push_back(combo);
        // QDateEdit derives from QAbstractSpinBox, so this finds the date fields as well as the
        // number fields.
        for (QAbstractSpinBox* field : testing::shownChildren<QAbstractSpinBox>(&screen))
            controls.push_back(field);
        for (QWidget* control : controls) {
            SCOPED_TRACE(std::string(rawValue(module)) + " " + control->metaObject()->className());
            ++pickers;
            // Only the two kinds gathered above are in the list, so whatever is not a combo box
            // can be cast to a spin box without a check.
            const auto shown = [control] {
                if (const auto* combo = qobject_cast<QComboBox*>(control))
                    return combo->currentText();
                return static_cast<QAbstractSpinBox*>(control)->text();
            };
            // The text and the settings are both read before the first turn, and both turns are
            // held against these same readings.
            const QString before = shown();
            const QByteArray settings = savedSettings();
            // Opening the screen may have put the focus here, on its first control.
            control->clearFocus();
            pageOf(screen)->verticalScrollBar()->setValue(0);
            testing::turnWheel(*control, testing::wheelDown);
            // Settling also waits out a load that a changed value could have started, so the
            // checks below see its results too.
            settle();
            EXPECT_GT(pageOffset(screen), 0);
            EXPECT_EQ(shown(), before);
            // Scrolled a little, the picker still under the pointer on the way back up.
            pageOf(screen)->verticalScrollBar()->setValue(4);
            QApplication::processEvents();
            testing::turnWheel(*control, testing::wheelUp);
            settle();
            // From an offset of 4 a turn up can go no further than the top, so 0 is the exact
            // result whatever the length of a turn.
            EXPECT_EQ(pageOffset(screen), 0);
            EXPECT_EQ(shown(), before);
            EXPECT_EQ(savedSettings(), settings);
            EXPECT_FALSE(control->hasFocus()) << "the wheel gives it no focus";
        }
    }
    EXPECT_GE(pickers, 2) << "the watch screen's day window and the cash-flow cut-off date";
}

} // namespace
} // namespace vantrel

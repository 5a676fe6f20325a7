// The settings window worked with the keyboard: opened with Ctrl+, from the main window, walked with
// Tab, its lists opened and closed with the keys a user has.
#include "app/ScreenRegistry.h"
#include "app/SettingsWindow.h"
#include "settings/GeneralSettingsView.h"
#include "settings/SettingsView.h"

#include "ShellFixture.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/input/FocusMark.h"
#include "ui/style/Theme.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

using testing::accessibleName;
using testing::ShellTest;

// A keychain that holds no key of the user's own.
KeyVault emptyVault()
{
    // Each operation calls `done` before it returns, so no test has to wait for a keychain. The
    // first reports that no key is stored, the other two answer 0.
    return {[](auto done) { done(StoredKey::none); }, [](const std::string&, auto done) { done(0); },
            [](auto done) { done(0); }};
}

// Adds the settings window to the shell fixture. A test calls start() and showWindow() before
// openFromKeyboard(), which needs a window to send the shortcut to.
class SettingsWindowKeysTest : public ShellTest {
protected:
    // As a member it is in place before a test body calls start(). The view gets the empty vault,
    // which keeps the tests away from the keychain of whoever runs them.
    const SettingsViewRegistration registration{[](AppViewModel& app) { return new SettingsView(app, emptyVault()); }};

    // Opens the settings window with its shortcut and waits until it is the active one.
    SettingsWindow& openFromKeyboard()
    {
        // Keys go to the widget with the focus, as they would for a user; the window itself takes
        // them when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window(), Qt::Key_Comma,
                        Qt::ControlModifier);
        SettingsWindow* settings = app().settingsWindow();
        EXPECT_NE(settings, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(settings));
        // The focus may arrive after the window becomes active, and the tests send their next keys
        // to the focused widget.
        EXPECT_TRUE(testing::waitUntil([] { return QApplication::focusWidget() != nullptr; }));
        return *settings;
    }

    // Relies on the registration above, which makes the window's content a SettingsView.
    static SettingsView& view(SettingsWindow& settings) { return *qobject_cast<SettingsView*>(settings.content()); }
};

// Whether the window shows the ring's colour inside `area`, and whether anywhere outside it.
std::pair<bool, bool> ringInsideAndOutside(QWidget& window, const QRect& area)
{
    // The area is searched first and then painted over in black, so a second search of the same
    // picture finds only what lies outside it. Anything else drawn in the accent colour counts as
    // the ring too.
    QImage picture = window.grab().toImage();
    const QColor ring = Theme::color(ThemeColor::accent);
    const bool inside = testing::containsColor(picture.copy(area), ring);
    QPainter(&picture).fillRect(area, Qt::black);
    return {inside, testing::containsColor(picture, ring)};
}

TEST_F(SettingsWindowKeysTest, OpenedFromTheKeyboardTheRingStandsOnTheCurrentTab)
{
    start();
    showWindow();
    SettingsWindow& settings = openFromKeyboard();
    QTabBar* bar = view(settings).tabs()->tabBar();
    ASSERT_EQ(QApplication::focusWidget(), bar) << "the first control";
    EXPECT_NE(FocusMark::markedWidget(), nullptr) << "the ring shows at once, not only from the first Tab";

    // Starts on tab 0, and the Right key at the end of the round moves on to tab 1.
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        // The tab's rectangle is relative to the tab bar while the picture shows the whole window,
        // so it is moved into window coordinates.
        const QRect current = bar->tabRect(tab).translated(bar->mapTo(&settings, QPoint(0, 0)));
        const auto [inside, outside] = ringInsideAndOutside(settings, current);
        EXPECT_TRUE(inside) << "the ring round the current tab";
        EXPECT_FALSE(outside) << "nothing of the ring beyond the current tab";
        QTest::keyClick(bar, Qt::Key_Right);
        QApplication::processEvents();
    }
}

TEST_F(SettingsWindowKeysTest, OpenedWithTheMouseNoRingShows)
{
    start();
    showWindow();
    // Makes the mouse the last thing used before the settings open, which is what should keep the
    // ring away.
    QTest::mouseClick(&window(), Qt::LeftButton);
    app().openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app().settingsWindow()));
    EXPECT_EQ(FocusMark::markedWidget(), nullptr);
}

TEST_F(SettingsWindowKeysTest, TabReachesOnlyControlsEachWithTheRingAndTheOnlyFocusedStateNeverAPage)
{
    start();
    showWindow();
    SettingsWindow& settings = openFromKeyboard();
    for (const int tab : {0, 1}) {
        view(settings).tabs()->setCurrentIndex(tab);
        std::set<QWidget*> seen;
        // The walk ends when a widget comes up a second time; the 40 only bounds it should the Tab
        // order never close.
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            if (!seen.insert(focused).second)
                break;
            SCOPED_TRACE(focused->metaObject()->className());
            EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focused), nullptr) << "a page is no stop";
            EXPECT_NE(FocusMark::markedWidget(), nullptr) << "each stop shows the ring";
            // And only it (or its current tab) tells a screen reader it has the focus.
            EXPECT_EQ(testing::focusedBesideTheControl(settings), std::vector<std::string>{});
        }
        // Without this, a walk that was stuck on one widget would pass after a single step.
        EXPECT_GE(seen.size(), 3u);
    }
}

TEST_F(SettingsWindowKeysTest, TabLandsOnTheChosenLanguageAndTheArrowsChooseTheOther)
{
    start();
    setLanguage(AppLanguage::en);
    showWindow();
    SettingsWindow& settings = openFromKeyboard();
    // Row 0 is Chinese and row 1 English, as the cases below expect.
    const QList<QRadioButton*> rows = view(settings).generalTab()->findChildren<QRadioButton*>();
    ASSERT_EQ(rows.size(), 2);
    struct Case {
        AppLanguage chosen;
        int row;
        Qt::Key arrow;
        AppLanguage reached;
    };
    // English first: the window opens on it, its rows not reached yet.
    const Case cases[] = {
        {AppLanguage::en, 1, Qt::Key_Up, AppLanguage::zh},
        {AppLanguage::zh, 0, Qt::Key_Down, AppLanguage::en},
    };
    // With English chosen, Tab from the tab bar lands on row 1, and Up then moves to row 0 and
    // makes Chinese the language. The second case goes the other way.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row);
        setLanguage(row.chosen);
        // Puts the focus just before the language rows, so both cases begin at the same place.
        view(settings).tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), rows[row.row]) << testing::named(QApplication::focusWidget());
        // The group is one stop: the next Tab leaves it, Shift+Tab comes back to the chosen row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QRadioButton*>(QApplication::focusWidget()), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), rows[row.row]);
        QTest::keyClick(rows[row.row], row.arrow);
        // With two rows, 1 - row is the other one: 0 for 1 and 1 for 0.
        EXPECT_EQ(QApplication::focusWidget(), rows[1 - row.row]);
        EXPECT_EQ(viewModel().settings().language, row.reached);
    }
}

TEST_F(SettingsWindowKeysTest, TheWindowIsADialogNamedSettingsInTheLanguageShown)
{
    start();
    showWindow();
    SettingsWindow& settings = openFromKeyboard();
    // The language changes while the window is open, so its title and accessible name have to
    // follow without reopening.
    for (const auto& [language, title] : {std::pair{AppLanguage::zh, "设置"}, std::pair{AppLanguage::en, "Settings"}}) {
        setLanguage(language);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&settings);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Dialog);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(title));
        EXPECT_EQ(settings.windowTitle(), QString::fromUtf8(title));
    }
}

TEST_F(SettingsWindowKeysTest, EscClosesAnOpenListAloneAndThenTheWindow)
{
    start();
    showWindow();
    SettingsWindow& settings = openFromKeyboard();
    auto* combo = settings.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Space);
    ASSERT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }))
        << "Space opens the list";

    QWidget* list = QApplication::activePopupWidget();
    // The open list is a window of its own, so Esc is sent to it, or to the widget inside it that
    // has the focus, and not to the settings window.
    QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    EXPECT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(settings.isVisible()) << "one Esc closes the list alone";
    // The focus must be back on the combo box, because the second Esc is sent there and has to
    // reach the window from it.
    EXPECT_EQ(QApplication::focusWidget(), combo);

    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(settings.isVisible()) << "the next Esc closes the window";
}

TEST_F(SettingsWindowKeysTest, EveryFocusableObjectOfBothTabsIsNamedAndEachListByItsTitle)
{
    start();
    showWindow();
    SettingsWindow& settings = openFromKeyboard();
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        // Widgets on the tab that isn't current are not visible and would be skipped, so each tab
        // is brought to the front in turn.
        view(settings).tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        for (QWidget* widget : settings.findChildren<QWidget*>())
            if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus)
                EXPECT_FALSE(accessibleName(widget).isEmpty()) << widget->metaObject()->className() << " has no name";
    }
    const auto* general = view(settings).tabs()->widget(0);
    const QList<QComboBox*> lists = general->findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    // Each list stands in a row with its title at the left: the title names it, not the value it shows.
    for (QComboBox* list : lists) {
        // The title is the first label found in the list's own row, so this depends on each list
        // sharing its parent with its title.
        const auto* title = list->parentWidget()->findChild<QLabel*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(accessibleName(list), title->text());
        // Guards against a list that is announced by the value it shows, which would change with
        // every choice.
        EXPECT_NE(accessibleName(list), list->currentText());
    }
    auto* key = view(settings).tabs()->widget(1)->findChild<QLineEdit*>();
    ASSERT_NE(key, nullptr);
    // A field that had only its placeholder to go by would fail here.
    EXPECT_NE(accessibleName(key), key->placeholderText()) << "the key field is named by its section";
}

} // namespace
} // namespace vantrel

#include "ui/input/WheelPassThrough.h"

#include "support-qt/WheelTurns.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

struct ControlCase {
    const char* name;
    std::function<QWidget*()> make;
    Qt::Key step; // an arrow key that changes it
};

// A closed control of each kind on a page taller than its view: the wheel over it scrolls the page
// and leaves what it shows; its arrow keys still step it once it has the focus.
TEST(WheelPassThrough, AClosedControlLetsTheWheelScrollThePage)
{
    const ControlCase cases[] = {
        {"combo box",
         [] {
             auto* combo = new QComboBox;
             combo->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20")});
             return combo;
         },
         Qt::Key_Down},
        {"date field", [] { return new QDateEdit(QDate(2026, 12, 17)); }, Qt::Key_Down},
        {"spin field", [] { return new QSpinBox; }, Qt::Key_Up},
    };
    for (const ControlCase& control : cases) {
        SCOPED_TRACE(control.name);
        QScrollArea page;
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        auto* typing = new QLineEdit; // where the keyboard focus is
        layout->addWidget(typing);
        layout->addSpacing(100); // the field still in view once the page has turned down
        QWidget* field = control.make();
        passWheelToPage(field);
        layout->addWidget(field);
        layout->addSpacing(800);
        page.setWidget(content);
        page.resize(300, 200);
        page.show();
        typing->setFocus();
        QApplication::processEvents();
        const auto shown = [field] {
            if (auto* combo = qobject_cast<QComboBox*>(field))
                return combo->currentText();
            return static_cast<QAbstractSpinBox*>(field)->text();
        };
        const QString before = shown();

        testing::turnWheel(*field, testing::wheelDown);
        EXPECT_GT(page.verticalScrollBar()->value(), 0);
        testing::turnWheel(*field, testing::wheelUp);
        EXPECT_EQ(page.verticalScrollBar()->value(), 0);
        EXPECT_EQ(shown(), before);
        EXPECT_TRUE(typing->hasFocus()) << "the wheel gives it no focus";

        field->setFocus();
        QKeyEvent key(QEvent::KeyPress, control.step, Qt::NoModifier);
        QApplication::sendEvent(field, &key);
        EXPECT_NE(shown(), before) << "its arrow keys still step it";
    }
}

} // namespace
} // namespace vantrel

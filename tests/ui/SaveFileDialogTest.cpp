/*
 * Checks a chooser that opens a modal save dialog and returns the confirmed path, or nothing when
 * it is dismissed. The choosing call blocks until the dialog closes, so the tests first post a
 * callback that acts on the dialog from inside that call. The folder of the last confirmed file is
 * where the next dialog opens.
 */
#include "ui/SaveFileDialog.h"

#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

// Finds the dialog among the top-level windows, or gives null. Hidden ones are skipped, so a
// dialog closed but not yet deleted is not taken for the open one.
QFileDialog* openDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Once the dialog is up, hands it to `act`, which confirms or dismisses it.
void whenTheDialogOpens(std::function<void(QFileDialog&)> act)
{
    // Runs from the dialog's own event loop, so it has to be posted before the dialog is opened. A
    // failed assertion leaves only this lambda, without calling `act`.
    QTimer::singleShot(0, [act = std::move(act)] {
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        act(*dialog);
    });
}

QString typedName(const QFileDialog& dialog)
{
    // The object name Qt gives the name field of its own dialog. Where there is no such child, the
    // empty text fails the comparison instead of crashing.
    const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return field ? field->text() : QString();
}

TEST(SaveFileDialog, ProposesTheNameAndReturnsTheConfirmedPath)
{
    testing::TemporaryDirectory folder;
    const QString folderPath = QString::fromStdString(folder.path().string());
    SaveFileDialog chooser;
    EXPECT_FALSE(chooser.folder().isEmpty()) << "starts in the downloads folder";

    bool seen = false;
    whenTheDialogOpens([&](QFileDialog& dialog) {
        seen = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly)) << "new folders allowed";
        EXPECT_EQ(typedName(dialog), QStringLiteral("daily-k.parquet"));
        dialog.setDirectory(folderPath);
        dialog.selectFile(QStringLiteral("行情 日K.parquet"));
        // QFileDialog's accept is protected, so the call goes through QDialog, where it is public;
        // being virtual, it still runs QFileDialog's.
        static_cast<QDialog&>(dialog).accept(); // as the save button does
    });
    const auto chosen = chooser.chooseSaveLocation("daily-k.parquet");
    EXPECT_TRUE(seen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder.path() / "行情 日K.parquet");
    EXPECT_EQ(chooser.folder(), folderPath);

    whenTheDialogOpens([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), folderPath) << "opens where the last file went";
        dialog.reject();
    });
    EXPECT_EQ(chooser.chooseSaveLocation("adjustment-factors.parquet"), std::nullopt);
}

TEST(SaveFileDialog, OutlivesItsWindow)
{
    auto* window = new QWidget;
    SaveFileDialog chooser(window);
    // From here on the chooser must not use the window it was given, and its dialog opens without
    // a parent.
    delete window;
    whenTheDialogOpens([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        dialog.reject();
    });
    EXPECT_EQ(chooser.chooseSaveLocation("x.parquet"), std::nullopt);
}

} // namespace
} // namespace vantrel

/*
 * Drives the save dialog through chooseSaveLocation(), which returns only once the dialog is
 * closed. Each test therefore calls whenTheDialogOpens() first: its zero timer fires inside the
 * dialog's own event loop, and the action given to it has to confirm or dismiss the dialog. The
 * result is the chosen path, or nullopt after a dismissal, and the chooser remembers the folder
 * from one call to the next.
 */
#include "app/SaveFileDialog.h"

#include "app/QtTranslations.h"
#include "models/AppViewModel.h"
#include "support-qt/AppFixtures.h"
#include "support/TemporaryDirectory.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vantrel {
namespace {

QFileDialog* openDialog()
{
    // Only a visible dialog counts, since one that was closed may still be among the top-level
    // widgets.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Once the dialog is up, hands it to `act`, which confirms or dismisses it.
void whenTheDialogOpens(std::function<void(QFileDialog&)> act)
{
    QTimer::singleShot(
        0,
        [act = std::move(act)] {
            QFileDialog* dialog = openDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            act(*dialog);
        });
}

QString typedName(const QFileDialog& dialog)
{
    // Finds the name field by the object name Qt gives it in its own dialog. Without such a child
    // the result is empty and the caller's comparison fails.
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
        // A name with a space and Chinese characters shows that the path comes through the
        // conversion from QString unharmed.
        dialog.selectFile(QStringLiteral("行情 日K.parquet"));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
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

QStringList buttonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const auto* button : dialog.findChildren<QPushButton*>())
        if (button->isVisible())
            texts << button->text();
    // Sorted, because the order of the buttons may differ with the platform's style.
    texts.sort();
    return texts;
}

TEST(SaveFileDialog, SpeaksTheInterfaceLanguageAndSwitchesWithIt)
{
    testing::ProvidedApp world; // Chinese, as a new user starts
    QObject owner;
    followQtTranslations(&owner, world.app);
    testing::TemporaryDirectory folder;
    // The file has to exist already, or accepting its name would bring up no overwrite prompt.
    folder.write("pack.parquet", "the user's old pack");
    SaveFileDialog chooser;

    QStringList chinese;
    QStringList english;
    QString prompt;
    QStringList promptButtons;
    whenTheDialogOpens([&](QFileDialog& dialog) {
        chinese = buttonTexts(dialog);
        world.setLanguage(AppLanguage::en);
        QApplication::processEvents(); // the change of language reaches the windows as a posted event
        english = buttonTexts(dialog);
        // Back to Chinese, so the prompt further down is expected in that language.
        world.setLanguage(AppLanguage::zh);

        dialog.setDirectory(QString::fromStdString(folder.path().string()));
        dialog.selectFile(QStringLiteral("pack.parquet"));
        // Queued before accept(), because the prompt blocks inside that call and only a timer can
        // answer it from there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            prompt = box->text();
            promptButtons = buttonTexts(*box);
            box->reject(); // as "No": the old file stays
        });
        static_cast<QDialog&>(dialog).accept(); // the overwrite prompt comes up
        // Refusing to overwrite leaves the file dialog open, so it has to be dismissed as well
        // before chooseSaveLocation() can return.
        dialog.reject();
    });
    EXPECT_EQ(chooser.chooseSaveLocation("pack.parquet"), std::nullopt);

    EXPECT_EQ(chinese, (QStringList{"保存(&S)", "取消"})) << chinese.join(u'|').toStdString();
    EXPECT_EQ(english, (QStringList{"Cancel", "Save"})) << english.join(u'|').toStdString();
    EXPECT_EQ(prompt, "pack.parquet 已存在。\n您想要替换它吗\uFF1F") << prompt.toStdString();
    EXPECT_EQ(promptButtons, (QStringList{"否(&N)", "是(&Y)"})) << promptButtons.join(u'|').toStdString();
    EXPECT_EQ(folder.read("pack.parquet"), "the user's old pack");
}

TEST(SaveFileDialog, OutlivesItsWindow)
{
    auto* window = new QWidget;
    SaveFileDialog chooser(window);
    // The chooser was given this window as parent and must notice that it is gone: the dialog then
    // opens without a parent.
    delete window;
    whenTheDialogOpens([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), nullptr);
        dialog.reject();
    });
    EXPECT_EQ(chooser.chooseSaveLocation("x.parquet"), std::nullopt);
}

} // namespace
} // namespace vantrel

// Qt's own texts in the interface language.

#include "app/QtTranslations.h"

#include "support-qt/AppFixtures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

QStringList buttonTexts(const QDialogButtonBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

// The menu's action texts without the shortcuts Qt puts behind a tab.
QStringList contextMenuTexts(QLineEdit& field)
{
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    return texts;
}

// Standard buttons made before a change of language and a text field's context menu read in the
// interface language, follow a change of it live, and fall back to Qt's English once nothing
// follows the language any more.
TEST(QtTranslations, StandardButtonsAndTextMenusFollowTheInterfaceLanguage)
{
    testing::ProvidedApp world; // Chinese, as a new user starts
    auto owner = std::make_unique<QObject>();
    followQtTranslations(owner.get(), world.app);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QLineEdit field(QStringLiteral("600519"));

    const QStringList chineseButtons{QStringLiteral("取消"), QStringLiteral("确定")};
    const QStringList englishButtons{QStringLiteral("Cancel"), QStringLiteral("OK")};
    EXPECT_EQ(buttonTexts(buttons), chineseButtons) << buttonTexts(buttons).join(u'|').toStdString();
    const QStringList chineseMenu = contextMenuTexts(field);
    EXPECT_TRUE(chineseMenu.contains(QStringLiteral("复制(&C)"))) << chineseMenu.join(u'|').toStdString();
    EXPECT_TRUE(chineseMenu.contains(QStringLiteral("粘贴(&P)"))) << chineseMenu.join(u'|').toStdString();

    world.setLanguage(AppLanguage::en);
    QApplication::processEvents(); // the change of language reaches the widgets as a posted event
    EXPECT_EQ(buttonTexts(buttons), englishButtons);
    const QStringList englishMenu = contextMenuTexts(field);
    EXPECT_TRUE(englishMenu.contains(QStringLiteral("&Copy"))) << englishMenu.join(u'|').toStdString();

    world.setLanguage(AppLanguage::zh);
    QApplication::processEvents();
    EXPECT_EQ(buttonTexts(buttons), chineseButtons);

    owner.reset();
    QApplication::processEvents();
    EXPECT_EQ(buttonTexts(buttons), englishButtons) << "Qt's Chinese outlived what followed the language";
}

} // namespace
} // namespace vantrel

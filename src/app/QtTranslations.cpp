/*
 * Switches Qt's own texts by installing one translator in the application or taking it out, so
 * English is the state without it. A language change arrives through followLanguage and ends in
 * showQtTextsIn, which does nothing when qtChinese finds no translation.
 */
#include "app/QtTranslations.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace vantrel {
namespace {

// Null when Qt's Chinese translation is not installed.
QTranslator* qtChinese()
{
    // The application owns the translator; if it goes, this pointer turns null and the next call
    // loads another.
    static QPointer<QTranslator> translator;
    // Remembers a failed load, so later language changes don't look for the file again.
    static bool missing = false;
    if (!translator && !missing) {
        auto* loaded = new QTranslator(QCoreApplication::instance());
        if (loaded->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            translator = loaded;
        } else {
            delete loaded;
            missing = true;
        }
    }
    return translator;
}

} // namespace

void showQtTextsIn(AppLanguage language)
{
    QTranslator* chinese = qtChinese();
    if (!chinese)
        return;
    // Installing adds another entry each time; taking it out first keeps exactly one.
    QCoreApplication::removeTranslator(chinese);
    if (language == AppLanguage::zh)
        QCoreApplication::installTranslator(chinese);
}

void followQtTranslations(QObject* owner, AppViewModel& viewModel)
{
    followLanguage(
        owner, viewModel, [&viewModel](const L10nStrings&) { showQtTextsIn(viewModel.settings().language); });
    // Captures nothing, so it does not depend on the view model still being alive.
    QObject::connect(owner, &QObject::destroyed, [] { showQtTextsIn(AppLanguage::en); });
}

} // namespace vantrel

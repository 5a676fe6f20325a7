#include "ui/QtTranslations.h"

#include "models/AppViewModel.h"
#include "ui/ModelLink.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantrel {

void followQtTranslations(QObject* owner, AppViewModel& viewModel)
{
    // Loaded once; a change of language only installs or removes it. Without the file Qt stays
    // English. The translator goes with its owner, and takes itself out of the application then.
    auto* chinese = new QTranslator(owner);
    if (!chinese->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    followLanguage(owner, viewModel, [&viewModel, chinese](const L10nStrings&) {
        if (viewModel.settings().language == AppLanguage::zh)
            QCoreApplication::installTranslator(chinese);
        else
            QCoreApplication::removeTranslator(chinese);
    });
}

} // namespace vantrel

#pragma once

#include "models/AppLanguage.h"

class QObject;

namespace vantrel {

class AppViewModel;

// Qt's own texts (the file dialog with its overwrite prompt, the standard buttons and messages, the
// text fields' context menus) in `language`, from the translations Qt ships: Chinese for zh, Qt's
// English otherwise. One translator for the whole process, loaded on first use; without the file
// Qt stays English.
void showQtTextsIn(AppLanguage language);

// showQtTextsIn for the model's language now and after every change of it, for as long as `owner`
// lives; Qt's English again when it goes.
void followQtTranslations(QObject* owner, AppViewModel& viewModel);

} // namespace vantrel

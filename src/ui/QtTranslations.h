#pragma once

class QObject;

namespace vantrel {

class AppViewModel;

// Qt's own texts (the file dialog with its overwrite prompt, the standard buttons and messages) in
// the interface language, from the translations Qt ships: Chinese while the interface is Chinese,
// Qt's English otherwise. Follows every change of the language, live, for as long as `owner` lives.
void followQtTranslations(QObject* owner, AppViewModel& viewModel);

} // namespace vantrel

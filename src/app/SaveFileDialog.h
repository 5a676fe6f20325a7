#pragma once

#include "models/SaveLocationChooser.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vantrel {

// The save dialog of the downloads: a file dialog in save mode, modal to the whole application,
// proposing the given name and allowing new folders. It opens in the folder chosen last, at first
// the user's downloads folder. Main thread only.
class SaveFileDialog : public SaveLocationChooser {
public:
    // `window` is the dialog's parent; the dialog also works without one, or after it has gone.
    explicit SaveFileDialog(QWidget* window = nullptr);

    std::optional<std::filesystem::path> chooseSaveLocation(const std::string& fileName) override;

    const QString& folder() const { return folder_; }

private:
    QPointer<QWidget> window_;
    QString folder_;
};

} // namespace vantrel

/*
 * Runs a blocking save dialog and returns the chosen path, or nothing when the user cancels. The
 * folder of an accepted choice is kept in the object as the next dialog's starting folder.
 */
#include "app/SaveFileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace vantrel {

SaveFileDialog::SaveFileDialog(QWidget* window)
    : window_(window), folder_(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
{}

std::optional<std::filesystem::path> SaveFileDialog::chooseSaveLocation(const std::string& fileName)
{
    QFileDialog dialog(window_.data());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setDirectory(folder_);
    dialog.selectFile(QString::fromStdString(fileName));
    // A cancelled dialog returns here, before folder_ changes.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    folder_ = QFileInfo(chosen).absolutePath();
    // encodeName gives the bytes Qt itself uses for file names, so non-ASCII names keep their
    // spelling on disk.
    return std::filesystem::path(QFile::encodeName(chosen).toStdString());
}

} // namespace vantrel

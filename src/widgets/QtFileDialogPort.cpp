/*
 * Runs Qt's file and folder dialogs behind FileDialogPort. It also holds the port that
 * FileDialogPort::Current() returns: an installed one, else a static Qt one. A cancelled dialog or
 * an empty choice becomes std::nullopt.
 */
#include "QtFileDialogPort.h"

#include <QFileDialog>

namespace
{
// Not owned; nullptr selects the Qt port.
FileDialogPort* g_Installed = nullptr;
}

FileDialogPort& FileDialogPort::Current()
{
    static QtFileDialogPort qt;
    return g_Installed != nullptr ? *g_Installed : qt;
}

void FileDialogPort::Install(FileDialogPort* port)
{
    g_Installed = port;
}

std::optional<QStringList> QtFileDialogPort::ChooseFiles(const Request& request)
{
    QFileDialog dialog(request.parent, request.title, request.initialPath, request.filter);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening accepts only existing files, one or several; saving accepts any name.
    if (request.open)
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    // Inverted because Qt's option turns the overwrite prompt off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // A dialog accepted with nothing selected counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtFileDialogPort::ChooseFolder(const QString& title, const QString& initial,
                                                      QWidget* parent)
{
    // An empty string here means the dialog was cancelled.
    const QString folder = QFileDialog::getExistingDirectory(parent, title, initial);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

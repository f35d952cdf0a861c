#pragma once

// The one way the program asks a person for a file or a folder. The program answers with
// QFileDialog (QtFileDialogPort); tests install an answer of their own, so no dialog ever waits
// for a person there.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

class FileDialogPort
{
public:
    struct Request
    {
        bool open = true;
        bool multiSelect = false;
        bool confirmOverwrite = false;
        QString title;
        QString filter; // Qt's form: "Preset (*.dsps);;All (*)"
        QString initialPath;
        QWidget* parent = nullptr;
    };

    virtual ~FileDialogPort() = default;
    // The chosen files (full paths); nothing when the person cancelled.
    virtual std::optional<QStringList> ChooseFiles(const Request& request) = 0;
    virtual std::optional<QString> ChooseFolder(const QString& title, const QString& initial,
                                                QWidget* parent) = 0;

    // The port in use; the QFileDialog one unless another was installed.
    static FileDialogPort& Current();
    // nullptr goes back to the QFileDialog one. The caller keeps port alive while installed.
    static void Install(FileDialogPort* port);
};

#pragma once

// The program's answer to FileDialogPort: Qt's own file and folder dialogs.

#include "FileDialogPort.h"

class QtFileDialogPort : public FileDialogPort
{
public:
    std::optional<QStringList> ChooseFiles(const Request& request) override;
    std::optional<QString> ChooseFolder(const QString& title, const QString& initial,
                                        QWidget* parent) override;
};

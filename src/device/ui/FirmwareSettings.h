#pragma once

// Where the last firmware file was: its path (g_FirmwarePath) and a folder text written with it,
// kept in the user's settings under "Software/QAD-320-PRO.exe/USB" as "Name" and "Path". The main
// view owns one, reads it at its initial update and lets the firmware dialog choose a file with it.

#include <QString>

class QWidget;

class CFirmwareSettings
{
public:
    // folder: the application's folder text, which "Path" starts as.
    explicit CFirmwareSettings(QString folder);

    // Reads "Name" into g_FirmwarePath and "Path" into m_FirmwareFolder; when the key does not
    // exist yet, creates it with both values instead. Returns true.
    bool LoadFirmwarePathSettings();
    // Writes both values when the key exists; a missing key is not created. Returns true.
    bool SaveFirmwarePathSettings();
    // The open-file dialog for "*.contr;*.dsp", owned by owner. On OK: g_FirmwarePath is the
    // chosen file, the folder text the current directory followed by "/DataFile/*.bin", both
    // saved; true. Cancelled: nothing changes; false.
    bool SelectFirmwareFile(QWidget* owner);

    // The folder text (at most 260 characters), stored and read back; nothing else uses it.
    QString m_FirmwareFolder;
};

#pragma once

// The open and save dialogs with access to the parts of the chosen path and to every file of a
// multiple selection, and the folder picker. It asks through FileDialogPort.
//
// A save dialog never requires the file to exist, and a name chosen in it gets the default
// extension when it does not already end with it (".dsps" for presets, ".xlsx" for the export).

#include <QString>
#include <QStringList>

class QWidget;

class CFileDialogST
{
public:
    enum Flag : unsigned
    {
        OFN_OVERWRITEPROMPT = 0x2,
        OFN_ALLOWMULTISELECT = 0x200,
        OFN_FILEMUSTEXIST = 0x1000,
        OFN_EXPLORER = 0x80000,
    };
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    // The end of a multiple selection.
    static constexpr int kNoPosition = -1;

    CFileDialogST() = default;
    // defaultExtension without its dot; filter in Qt's form.
    CFileDialogST(bool open, const QString& defaultExtension, const QString& initialFile, unsigned flags,
                  const QString& filter, QWidget* parent);
    virtual ~CFileDialogST() = default;

    virtual int DoModal();

    QString GetPathName() const;
    QString GetFileName() const;
    QString GetFileTitle() const;
    QString GetFileExt() const;
    QString GetFolderPart() const;
    QString GetDrivePart() const;
    int GetStartPosition() const { return m_Files.isEmpty() ? kNoPosition : 0; }
    QString GetNextPathName(int& position) const;

    int BrowseForFolder(const QString& title, const QString& initialFolder, QWidget* parent);
    QString GetBrowsedFolder() const { return m_Folder; }

    // What the dialog shows the chosen files as: one full path, or the folder followed by the
    // names of a multiple selection. Kept apart so that a selection can be read back without a
    // dialog.
    void SetSelection(const QStringList& paths);
    // Joins a folder and a name with one separator, whichever kind the folder already uses.
    static QString JoinPath(const QString& folder, const QString& name);

private:
    QString WithDefaultExtension(const QString& path) const;

    bool m_Open = true;
    QString m_DefaultExtension;
    unsigned m_Flags = 0;
    QString m_Filter;
    QWidget* m_Parent = nullptr;
    // The first entry is the full path of a single file, or the folder of a multiple selection
    // followed by one name per file.
    QStringList m_Files;
    QString m_Folder;
};

/*
 * Runs open, save and folder dialogs through the installed FileDialogPort and keeps the answer in
 * m_Files, which the getters split with PathParts. DoModal turns the flags into a request and
 * stores the chosen paths through SetSelection. A multiple selection is then walked with
 * GetStartPosition and GetNextPathName.
 */
#include "FileDialogST.h"

#include "FileDialogPort.h"
#include "PathParts.h"

#include <QFileInfo>

CFileDialogST::CFileDialogST(bool open, const QString& defaultExtension, const QString& initialFile,
                             unsigned flags, const QString& filter, QWidget* parent)
    : m_Open(open), m_DefaultExtension(defaultExtension), m_Flags(flags | OFN_EXPLORER), m_Filter(filter),
      m_Parent(parent)
{
    if (!initialFile.isEmpty())
        m_Files = {initialFile};
}

int CFileDialogST::DoModal()
{
    FileDialogPort::Request request;
    request.open = m_Open;
    // Multiple selection applies only to opening and the overwrite prompt only to saving, whatever
    // flags are set.
    request.multiSelect = m_Open && (m_Flags & OFN_ALLOWMULTISELECT) != 0;
    request.confirmOverwrite = !m_Open && (m_Flags & OFN_OVERWRITEPROMPT) != 0;
    request.filter = m_Filter;
    request.initialPath = m_Files.isEmpty() ? QString() : m_Files.front();
    request.parent = m_Parent;
    const std::optional<QStringList> chosen = FileDialogPort::Current().ChooseFiles(request);
    // An empty list counts as a cancel and leaves the previous selection in place.
    if (!chosen || chosen->isEmpty())
        return IDCANCEL;
    if (m_Open)
        SetSelection(*chosen);
    else
        SetSelection({WithDefaultExtension(chosen->front())});
    return IDOK;
}

QString CFileDialogST::WithDefaultExtension(const QString& path) const
{
    if (m_DefaultExtension.isEmpty())
        return path;
    const QString ending = QStringLiteral(".") + m_DefaultExtension;
    // Compared without case: with "dsps", "a.DSPS" stays as it is and "a.txt" becomes
    // "a.txt.dsps".
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

void CFileDialogST::SetSelection(const QStringList& paths)
{
    if (paths.size() <= 1)
    {
        m_Files = paths;
        return;
    }
    const PathParts first = PathParts::Split(paths.front());
    // Every name is taken to lie in the first path's folder.
    m_Files = {first.drive + first.directory};
    for (const QString& path : paths)
    {
        const PathParts parts = PathParts::Split(path);
        m_Files << parts.name + parts.extension;
    }
}

QString CFileDialogST::JoinPath(const QString& folder, const QString& name)
{
    if (!folder.isEmpty() && PathParts::IsSeparator(folder.back()))
        return folder + name;
    // A backslash is used only for a folder with backslashes and no forward slash; an empty folder
    // gives "/name".
    const QChar separator = folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/';
    return folder + separator + name;
}

QString CFileDialogST::GetNextPathName(int& position) const
{
    if (position < 0 || position >= m_Files.size())
    {
        position = kNoPosition;
        return {};
    }
    if (m_Files.size() == 1)
    {
        position = kNoPosition;
        return m_Files.front();
    }
    // Entry 0 is the folder; the names follow it.
    const int name = position == 0 ? 1 : position;
    // Position 0 reads the first name: with {"/d", "a", "b"} it returns "/d/a" and position 2,
    // then "/d/b" and kNoPosition.
    position = name + 1 < m_Files.size() ? name + 1 : kNoPosition;
    return JoinPath(m_Files.front(), m_Files[name]);
}

QString CFileDialogST::GetPathName() const
{
    // For a multiple selection this is the folder, so the part getters below split the folder.
    return m_Files.isEmpty() ? QString() : m_Files.front();
}

QString CFileDialogST::GetFileName() const
{
    const PathParts parts = PathParts::Split(GetPathName());
    return parts.name + parts.extension;
}

QString CFileDialogST::GetFileTitle() const
{
    return PathParts::Split(GetPathName()).name;
}

QString CFileDialogST::GetFileExt() const
{
    return PathParts::Split(GetPathName()).extension;
}

QString CFileDialogST::GetFolderPart() const
{
    const PathParts parts = PathParts::Split(GetPathName());
    return parts.drive + parts.directory;
}

QString CFileDialogST::GetDrivePart() const
{
    return PathParts::Split(GetPathName()).drive;
}

int CFileDialogST::BrowseForFolder(const QString& title, const QString& initialFolder, QWidget* parent)
{
    const std::optional<QString> folder =
        FileDialogPort::Current().ChooseFolder(title, initialFolder, parent);
    if (!folder)
        return IDCANCEL;
    // A cancel leaves the previously browsed folder unchanged.
    m_Folder = *folder;
    return IDOK;
}

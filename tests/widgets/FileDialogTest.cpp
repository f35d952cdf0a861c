/*
 * Tests CFileDialogST with ScriptedPort installed in place of real dialogs. Each test sets what
 * the port will answer, runs DoModal or BrowseForFolder, and checks what the dialog reports and
 * what request the port received. Other tests split paths into title, extension, folder and drive,
 * join folders with names, and add the default save extension. The fixture installs the port
 * before each test and removes it afterwards, so no later test reaches a port that no longer
 * exists.
 */
#include "FileDialogPort.h"
#include "FileDialogST.h"
#include "PathParts.h"

#include <gtest/gtest.h>

namespace
{

// Answers the dialogs as a person would have, and remembers what it was asked.
class ScriptedPort : public FileDialogPort
{
public:
    // An empty optional stands for the user cancelling; a filled one is the list of chosen paths.
    std::optional<QStringList> files;
    std::optional<QString> folder;
    Request asked;

    // Records the request before answering, so tests can check the open flag, multi-select flag
    // and initial path the dialog passed on.
    std::optional<QStringList> ChooseFiles(const Request& request) override
    {
        asked = request;
        return files;
    }
    std::optional<QString> ChooseFolder(const QString&, const QString&, QWidget*) override { return folder; }
};

class FileDialogTest : public testing::Test
{
protected:
    void SetUp() override { FileDialogPort::Install(&port); }
    // Installing nullptr detaches the port, which is destroyed together with the fixture.
    void TearDown() override { FileDialogPort::Install(nullptr); }
    ScriptedPort port;
};

struct PathCase
{
    const char* path;
    const char* title;
    const char* ext;
    const char* folder;
    const char* drive;
};

TEST_F(FileDialogTest, PathPartsOnBothSeparators)
{
    // The extension is split at the last dot of the file name only, so "a.b.dspa" gives title
    // "a.b". The dot in "/dot.dir/" leaves "file" with no extension. The folder keeps its trailing
    // separator of either kind, and a drive appears only with a letter and colon.
    const PathCase cases[] = {
        {"C:\\data\\set.dsps", "set", ".dsps", "C:\\data\\", "C:"},
        {"/home/tuner/DataFile/set.dsps", "set", ".dsps", "/home/tuner/DataFile/", ""},
        {"C:/mixed\\dir/a.b.dspa", "a.b", ".dspa", "C:/mixed\\dir/", "C:"},
        {"noext", "noext", "", "", ""},
        {"/dot.dir/file", "file", "", "/dot.dir/", ""},
    };
    for (const PathCase& c : cases)
    {
        CFileDialogST dialog(true, QString(), QString::fromUtf8(c.path), 0, QString(), nullptr);
        EXPECT_EQ(dialog.GetFileTitle(), QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(dialog.GetFileExt(), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(dialog.GetFolderPart(), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(dialog.GetDrivePart(), QString::fromUtf8(c.drive)) << c.path;
    }
}

TEST_F(FileDialogTest, MultipleSelectionYieldsEveryFullPathThenTheEnd)
{
    port.files = QStringList{"/p/a.dsps", "/p/b.dsps", "/p/c.dsps"};
    CFileDialogST dialog(true, QStringLiteral("dsps"), QString(), CFileDialogST::OFN_ALLOWMULTISELECT,
                         QString(), nullptr);
    ASSERT_EQ(dialog.DoModal(), CFileDialogST::IDOK);
    EXPECT_TRUE(port.asked.multiSelect);
    int position = dialog.GetStartPosition();
    QStringList got;
    // GetNextPathName moves position on and sets kNoPosition after the last path; without that the
    // loop would never end.
    while (position != CFileDialogST::kNoPosition)
        got << dialog.GetNextPathName(position);
    EXPECT_EQ(got, (QStringList{"/p/a.dsps", "/p/b.dsps", "/p/c.dsps"}));
}

TEST_F(FileDialogTest, SingleChoiceYieldsItsPathOnce)
{
    port.files = QStringList{"/p/only.dsps"};
    CFileDialogST dialog(true, QString(), QString(), CFileDialogST::OFN_ALLOWMULTISELECT, QString(), nullptr);
    ASSERT_EQ(dialog.DoModal(), CFileDialogST::IDOK);
    int position = dialog.GetStartPosition();
    EXPECT_EQ(dialog.GetNextPathName(position), QStringLiteral("/p/only.dsps"));
    // With one path the position ends right after the first call, and GetFileName gives just the
    // name without the folder.
    EXPECT_EQ(position, CFileDialogST::kNoPosition);
    EXPECT_EQ(dialog.GetFileName(), QStringLiteral("only.dsps"));
}

TEST_F(FileDialogTest, JoinUsesOneSeparatorOfTheFoldersKind)
{
    // A separator matching the folder's kind is added only when the folder does not already end
    // with one.
    EXPECT_EQ(CFileDialogST::JoinPath("C:\\data", "a"), QStringLiteral("C:\\data\\a"));
    EXPECT_EQ(CFileDialogST::JoinPath("C:\\data\\", "a"), QStringLiteral("C:\\data\\a"));
    EXPECT_EQ(CFileDialogST::JoinPath("/data/", "a"), QStringLiteral("/data/a"));
    EXPECT_EQ(CFileDialogST::JoinPath("/data", "a"), QStringLiteral("/data/a"));
}

struct SaveCase
{
    const char* extension;
    const char* chosen;
    const char* saved;
};

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionOnlyWhenMissing)
{
    // An extension equal to the default is kept whatever its case ("car.DSPS"). The default is
    // compared with the last extension only, so "car.dsps.bak" gains ".dsps". An empty default
    // adds nothing.
    const SaveCase cases[] = {
        {"dsps", "/p/car", "/p/car.dsps"},      {"dsps", "/p/car.dsps", "/p/car.dsps"},
        {"dsps", "/p/car.DSPS", "/p/car.DSPS"}, {"dsps", "/p/car.dsps.bak", "/p/car.dsps.bak.dsps"},
        {"xlsx", "/p/table", "/p/table.xlsx"},  {"", "/p/plain", "/p/plain"},
    };
    for (const SaveCase& c : cases)
    {
        port.files = QStringList{QString::fromUtf8(c.chosen)};
        CFileDialogST dialog(false, QString::fromUtf8(c.extension), QString(),
                             CFileDialogST::OFN_FILEMUSTEXIST, QString(), nullptr);
        ASSERT_EQ(dialog.DoModal(), CFileDialogST::IDOK);
        // The first constructor argument was false, so the port must be asked for a save dialog.
        EXPECT_FALSE(port.asked.open);
        EXPECT_EQ(dialog.GetPathName(), QString::fromUtf8(c.saved)) << c.chosen;
    }
}

TEST_F(FileDialogTest, CancelReturnsIdCancel)
{
    CFileDialogST dialog(true, QString(), QStringLiteral("/p/start.dsps"), 0, QString(), nullptr);
    // port.files is left empty here, which the port reports as a cancel.
    EXPECT_EQ(dialog.DoModal(), CFileDialogST::IDCANCEL);
    EXPECT_EQ(port.asked.initialPath, QStringLiteral("/p/start.dsps"));
}

TEST_F(FileDialogTest, CancelledFolderPickerKeepsTheLastFolder)
{
    CFileDialogST dialog;
    port.folder = QStringLiteral("/music");
    EXPECT_EQ(dialog.BrowseForFolder(QStringLiteral("Pick"), QString(), nullptr), CFileDialogST::IDOK);
    // After the reset the next folder request is cancelled, and the folder from the successful
    // pick must survive it.
    port.folder.reset();
    EXPECT_EQ(dialog.BrowseForFolder(QStringLiteral("Pick"), QString(), nullptr), CFileDialogST::IDCANCEL);
    EXPECT_EQ(dialog.GetBrowsedFolder(), QStringLiteral("/music"));
}

} // namespace

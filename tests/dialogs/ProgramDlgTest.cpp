// The preset manager, driven through its widgets against the simulated amplifier.

#include "PresetTestSupport.h"

#include "ButtonRadio.h"
#include "ChEnEdit.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NameField.h"
#include "ProgramDlg.h"
#include "ScreenPlacement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace
{
using namespace presettest;

// Fixture for the preset manager tests: it opens the dialog against a test view, clicks rows,
// types names and reads name fields byte for byte. It also inherits the scratch folder and the
// missing-art check from PresetTest.
class ProgramDlgTest : public PresetTest
{
protected:
    // The view pointer and the connection flag are set before OnInitDialog, so the enabled state
    // the tests check follows whether the view has read the device: offline the Store, Recall and
    // Delete buttons stay disabled. The caller owns the returned dialog; resetting it closes the
    // dialog.
    static std::unique_ptr<CProgramDlg> Open(PresetTestView& view)
    {
        auto dialog = std::make_unique<CProgramDlg>(&view);
        dialog->m_pView = &view;
        dialog->m_bConnected = view.m_bConnected;
        dialog->OnInitDialog();
        dialog->show();
        return dialog;
    }

    // Mouse events for a QTableWidget go to its viewport, so the click lands on the centre of the
    // name cell, column 1. Rows are zero-based and presets one-based: row 2 selects preset 3.
    static void ClickRow(CProgramDlg& dialog, int row)
    {
        QTableWidget* list = dialog.PresetList();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // The edit is cleared first so the text replaces the current name rather than adding to it.
    // Non-ASCII characters arrive as input-method commits, which the manager refuses.
    static void Type(CProgramDlg& dialog, const QString& text)
    {
        dialog.NameEdit()->clear();
        TypeText(dialog.NameEdit(), text);
    }

    // Preset numbers are one-based, so preset 2 reads g_PresetBanks[1]. All kPresetNameBytes bytes
    // are returned, so padding and trailing bytes take part in comparisons.
    static std::vector<std::uint8_t> NameBytes(int preset)
    {
        const std::uint8_t* name = g_PresetBanks[preset - 1].name;
        return {name, name + kPresetNameBytes};
    }
    // Lays the text out exactly as CopyStringToField writes a name field, so it compares directly
    // with NameBytes and with frame payloads.
    static std::vector<std::uint8_t> FieldOf(const std::string& text)
    {
        std::vector<std::uint8_t> field(kPresetNameBytes);
        CopyStringToField(field.data(), field.size(), text);
        return field;
    }
};

// Runs once in English (0) and once in Chinese (1). In each pass the dialog is opened first
// without a device and then again after reading one.
TEST_F(ProgramDlgTest, OpeningListsThePresetsAndEnablesTheDeviceControlsOnlyOnceTheDeviceIsRead)
{
    for (int language : {0, 1})
    {
        SCOPED_TRACE(language);
        PresetTestView view;
        g_Language = language;
        MakeDevicePresetsDistinct(view.amp);

        // Offline, only the PC buttons work, the "all" radios are the defaults and the mode radios
        // stay hidden.
        auto offline = Open(view);
        EXPECT_EQ(g_ProgramDlg, offline.get());
        EXPECT_EQ(offline->windowTitle(), language ? QStringLiteral("存储") : QStringLiteral("Store"));
        // At 500,400, as far as the window then lies on the screen.
        EXPECT_EQ(offline->geometry(),
                  ScreenPlacement::Inside(QRect(500, 400, 505, 348),
                                          QGuiApplication::primaryScreen()->availableGeometry()));
        for (int id : {CProgramDlg::kStoreId, CProgramDlg::kRecallId, CProgramDlg::kDeleteId})
            EXPECT_FALSE(offline->Button(id)->isEnabled()) << id;
        EXPECT_FALSE(offline->NameEdit()->isEnabled());
        EXPECT_TRUE(offline->Button(CProgramDlg::kRecallFromPcId)->isEnabled());
        EXPECT_TRUE(offline->Button(CProgramDlg::kStoreToPcId)->isEnabled());
        EXPECT_TRUE(offline->Radio(CProgramDlg::kRecallAllFromPcId)->isChecked());
        EXPECT_TRUE(offline->Radio(CProgramDlg::kStoreAllToPcId)->isChecked());
        EXPECT_FALSE(offline->Radio(CProgramDlg::kRecallModeId)->isVisible());
        EXPECT_FALSE(offline->Radio(CProgramDlg::kStoreModeId)->isVisible());
        // The offline dialog is destroyed before the connected one opens.
        offline.reset();

        // Connect also clears the popup and call records left by the initial read.
        ASSERT_TRUE(view.Connect());
        auto dialog = Open(view);
        for (int id : {CProgramDlg::kStoreId, CProgramDlg::kRecallId, CProgramDlg::kDeleteId})
            EXPECT_TRUE(dialog->Button(id)->isEnabled()) << id;
        QTableWidget* list = dialog->PresetList();
        ASSERT_EQ(list->rowCount(), 6);
        EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
        EXPECT_EQ(list->horizontalHeaderItem(1)->text(),
                  language ? QStringLiteral("组名") : QStringLiteral("Name"));
        EXPECT_EQ(list->columnWidth(0), 30);
        EXPECT_EQ(list->columnWidth(1), 176);
        for (int row = 0; row < 6; ++row)
        {
            EXPECT_EQ(list->item(row, 0)->text(), QString::number(row + 1));
            EXPECT_EQ(list->item(row, 1)->text(), QStringLiteral("Bank %1").arg(row + 1));
            EXPECT_EQ(list->item(row, 1)->foreground().color(), QColor(0, 0, 255));
        }
        // On open the first preset is selected and its number and name are filled in.
        EXPECT_EQ(dialog->SelectedPreset(), 1);
        EXPECT_EQ(dialog->NumberLabel()->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("Bank 1"));
        // A limit of 13 and no double-byte input: this is why the store cases below lose a 14th
        // character and the Chinese characters.
        EXPECT_EQ(dialog->NameEdit()->maxLength(), 13);
        EXPECT_FALSE(dialog->NameEdit()->IsDoubleByteEnabled());
        EXPECT_EQ(dialog->Button(CProgramDlg::kStoreId)->text(),
                  language ? QStringLiteral("存储") : QStringLiteral("Store"));
        EXPECT_EQ(dialog->Radio(CProgramDlg::kRecallAllFromPcId)->text(),
                  language ? QStringLiteral("从电脑调用所有组数据")
                           : QStringLiteral("Recall all data from PC"));
    }
}

TEST_F(ProgramDlgTest, ClicksAndArrowsSelectThePresetWithinOneToSix)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    auto dialog = Open(view);

    // No row selected yet: Up does nothing, Down selects 1.
    QTest::keyClick(dialog->PresetList(), Qt::Key_Up);
    EXPECT_EQ(dialog->SelectedPreset(), 1);
    ClickRow(*dialog, 2);
    EXPECT_EQ(dialog->SelectedPreset(), 3);
    EXPECT_EQ(dialog->NumberLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("Bank 3"));
    // Down moves one row, and the name edit follows the selection.
    QTest::keyClick(dialog->PresetList(), Qt::Key_Down);
    EXPECT_EQ(dialog->SelectedPreset(), 4);
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("Bank 4"));
    // Row 5 is preset 6, the last. Down there must not move past it.
    ClickRow(*dialog, 5);
    QTest::keyClick(dialog->PresetList(), Qt::Key_Down);
    EXPECT_EQ(dialog->SelectedPreset(), 6) << "the last stays the last";
    ClickRow(*dialog, 0);
    QTest::keyClick(dialog->PresetList(), Qt::Key_Up);
    EXPECT_EQ(dialog->SelectedPreset(), 1) << "the first stays the first";
    // Keys other than Up and Down leave the selection alone.
    QTest::keyClick(dialog->PresetList(), Qt::Key_End);
    EXPECT_EQ(dialog->SelectedPreset(), 1) << "other keys change nothing";
}

// Every case edits row 1 (preset 2) and clicks Store. A refused name shows the listed message and
// changes nothing; an accepted one is written to the bank, the live image and the device.
TEST_F(ProgramDlgTest, StoreChecksTheNameAndStoresTheLiveSettingsAsThePreset)
{
    struct Case
    {
        int language;
        QString typed;
        QString inEdit;      // what the edit takes of it
        const char* message; // null: stored
        // Whether the edit is empty after a refused store: true for the all-spaces and duplicate
        // names.
        bool emptied;
    };
    const Case cases[] = {
        {0, QString(), QString(), "The name can not be empty!", false},
        {1, QString(), QString(), "组名不能为空!", false},
        {0, QStringLiteral("   "), QStringLiteral("   "), "The name can not be all spaces!", true},
        {1, QStringLiteral(" "), QStringLiteral(" "), "组名不能全为空格!", true},
        // The first 13 bytes of another preset's name.
        {0, QStringLiteral("Thirteen Char"), QStringLiteral("Thirteen Char"), "Have been the same name!",
         true},
        {1, QStringLiteral("Thirteen Char"), QStringLiteral("Thirteen Char"), "已有相同的组名称!", true},
        // Its own name is fine, and so are 13 characters; a 14th never reaches the edit.
        {0, QStringLiteral("Own name"), QStringLiteral("Own name"), nullptr, false},
        {0, QStringLiteral("Thirteen Cha2"), QStringLiteral("Thirteen Cha2"), nullptr, false},
        {0, QStringLiteral("Fourteen chars"), QStringLiteral("Fourteen char"), nullptr, false},
        // Single-byte text only: Chinese typed into the manager is refused.
        {1, QStringLiteral("流行AB"), QStringLiteral("AB"), nullptr, false},
        {0, QStringLiteral(" spaced "), QStringLiteral(" spaced "), nullptr, false},
    };
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    ScriptedMessageBoxes boxes;
    // Preset 4 holds 14 characters. Typing "Thirteen Char" matches its first 13 bytes and counts
    // as a duplicate, while "Thirteen Cha2" differs in the 13th byte and is accepted.
    CopyStringToField(g_PresetBanks[3].name, 16, "Thirteen Chars");
    // Preset 2 is the one being edited, so its own name "Own name" is not a clash.
    CopyStringToField(g_PresetBanks[1].name, 16, "Own name");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        g_Language = c.language;
        // A fresh dialog per case. It is destroyed at the end of the iteration, so no case sees
        // the previous case's edit.
        auto dialog = Open(view);
        ClickRow(*dialog, 1);
        Type(*dialog, c.typed);
        const QString inEdit = dialog->NameEdit()->text();
        EXPECT_EQ(inEdit, c.inEdit);
        // Records are taken before the click so that a refused case can prove nothing was sent,
        // shown or stored.
        const std::vector<std::uint8_t> before = NameBytes(2);
        const std::size_t boxesBefore = boxes.shown.size();
        view.MarkFrames();
        view.popupHides = 0;
        view.calls.clear();
        QTest::mouseClick(dialog->Button(CProgramDlg::kStoreId), Qt::LeftButton);

        if (c.message != nullptr)
        {
            ASSERT_EQ(boxes.shown.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.shown.back().text.toStdString(), c.message);
            EXPECT_EQ(NameBytes(2), before);
            // An empty name was already empty. The spaces and duplicate cases have their text
            // cleared by the refusal.
            EXPECT_EQ(dialog->NameEdit()->text().isEmpty(), c.emptied || c.typed.isEmpty());
            EXPECT_TRUE(view.popupFlags.empty());
            EXPECT_EQ(view.Count("ShowPresetName"), 0);
            continue;
        }
        EXPECT_EQ(boxes.shown.size(), boxesBefore);
        EXPECT_LE(inEdit.size(), 13);
        // The bank and the live image both take the name exactly as it sits in the edit.
        EXPECT_EQ(NameBytes(2), FieldOf(inEdit.toStdString()));
        EXPECT_EQ(std::vector<std::uint8_t>(g_CurrentPreset.name, g_CurrentPreset.name + 16), NameBytes(2));
        EXPECT_EQ(dialog->PresetList()->item(1, 1)->text(), inEdit) << "as typed, spaces and all";
        // Only the name handed to the view is trimmed; the list keeps the spaces.
        EXPECT_EQ(view.presetName, inEdit.trimmed());
        // Output channel 5 of bank 2 is the last frame of the write. Waiting for it means the
        // whole store has arrived before counting frames.
        ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                      { return f.bank == 2 && f.type == kTypeOutput && f.channel == 5; }));
        const std::vector<SimFrame> frames = BankFrames(view, 2);
        // Eight frames: the name frame with the preset code first, then seven more.
        ASSERT_EQ(frames.size(), 8u);
        EXPECT_EQ(frames[0].channel, kSysPreset);
        std::vector<std::uint8_t> sent = NameBytes(2);
        // The 16th byte of the name field is sent as zero, whatever the bank holds there.
        sent[15] = 0;
        EXPECT_EQ(frames[0].payload, sent);
        EXPECT_EQ(view.popupFlags.back(), 1);
        // The device's preset 2 now carries the live settings' music and output blocks, which
        // shows that Store writes the live image.
        EXPECT_EQ(BlockBytes(view.amp.Image(2)), BlockBytes(g_CurrentPreset));
    }
    // The last accepted case was " spaced ". Reading the field as a C string up to its first zero
    // shows that the leading and trailing spaces were kept.
    EXPECT_EQ(QString::fromLatin1(reinterpret_cast<const char*>(g_PresetBanks[1].name)),
              QStringLiteral(" spaced "));
}

// A paste is not typing: Chinese reaches the manager's box that way, and the box still holds no more
// than its 13 bytes, so the name stored and listed is the one the box showed.
TEST_F(ProgramDlgTest, APastedNameStopsAtWhatTheNameBoxHolds)
{
    struct Case
    {
        QString pasted;
        QString shown;
    };
    // The limit counts GBK bytes, and each Chinese character takes two. Six characters make 12
    // bytes and a seventh would make 14. "AB" plus five characters is 2 + 10 = 12, so a sixth
    // character would exceed 13.
    const Case cases[] = {
        {QStringLiteral("A name far longer than thirteen"), QStringLiteral("A name far lo")},
        {QStringLiteral("流行音乐现场版本八九"), QStringLiteral("流行音乐现场")},
        {QStringLiteral("AB流行音乐现场版"), QStringLiteral("AB流行音乐现")},
    };
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    auto dialog = Open(view);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pasted.toStdString());
        // Row 4 is preset 5. The same row is reused for every case.
        ClickRow(*dialog, 4);
        dialog->NameEdit()->clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        // Ctrl+V goes through the edit's paste path, not the input method, so the Chinese
        // characters are let in.
        QTest::keyClick(dialog->NameEdit(), Qt::Key_V, Qt::ControlModifier);
        const QString shown = dialog->NameEdit()->text();
        view.MarkFrames();
        QTest::mouseClick(dialog->Button(CProgramDlg::kStoreId), Qt::LeftButton);
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
        // The stored bytes, decoded from GBK, equal the text in the box: nothing beyond what the
        // box held was stored.
        EXPECT_EQ(GbkToUtf8(BytesToString(g_PresetBanks[4].name, kPresetNameBytes)), shown.toStdString())
            << "the name stored is the name shown";
        EXPECT_EQ(dialog->PresetList()->item(4, 1)->text().toStdString(), shown.toStdString());
        ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                      { return f.bank == 5 && f.type == kTypeOutput && f.channel == 5; }));
        const std::vector<SimFrame> frames = BankFrames(view, 5);
        ASSERT_FALSE(frames.empty());
        // The name frame carries the shown text converted to GBK and laid out as a name field.
        EXPECT_EQ(frames[0].payload, FieldOf(Utf8ToGbk(shown.toStdString())));
    }
}

TEST_F(ProgramDlgTest, RecallCopiesTheNameAndReadsTheDevicePreset)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    auto dialog = Open(view);
    // Row 3 is preset 4, which holds delays of 160 to 165.
    ClickRow(*dialog, 3);
    view.MarkFrames();
    QTest::mouseClick(dialog->Button(CProgramDlg::kRecallId), Qt::LeftButton);
    // The name is copied into the live image at once, before any reply. It reads as "Bank 4"
    // padded with spaces to fifteen characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurrentPreset.name)), "Bank 4         ");
    EXPECT_EQ(view.popupFlags, std::vector<int>{1});
    // Replies arrive asynchronously. The stamp reaching 1 and a single RefreshAll mark that the
    // whole preset has landed.
    ASSERT_TRUE(view.PumpUntil([&] { return g_ChangeStamp == 1 && view.Count("RefreshAll") == 1; }));
    // A recall sends no name frame, only the seven read requests for bank 4 with code 0.
    EXPECT_EQ(BankFrames(view, 4), ExpectedPresetRequests(4, 0));
    EXPECT_EQ(BlockBytes(g_CurrentPreset), BlockBytes(view.amp.Image(4)));
    // Output 3 of bank 4 has delay 40 × 4 + 3 = 163. Reading it through the model shows the model
    // sees the recalled image.
    EXPECT_EQ(view.GetModel()->GetOutData(3)->GetDelay(), 40 * 4 + 3);
}

TEST_F(ProgramDlgTest, DeleteAsksThenSendsOnlyTheEmptyName)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    ScriptedMessageBoxes boxes;
    auto dialog = Open(view);
    ClickRow(*dialog, 4);

    // Cancel leaves the list entry and the stored name untouched.
    boxes.Answer({MessageBoxPort::IdCancel});
    QTest::mouseClick(dialog->Button(CProgramDlg::kDeleteId), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("Are you delete this Source Data?")});
    EXPECT_EQ(dialog->PresetList()->item(4, 1)->text(), QStringLiteral("Bank 5"));
    EXPECT_EQ(NameBytes(5)[0], 'B');

    view.MarkFrames();
    QTest::mouseClick(dialog->Button(CProgramDlg::kDeleteId), Qt::LeftButton);
    // After the second click the whole 16-byte name is zeroed, and the list, the edit and the
    // working name are blank.
    EXPECT_EQ(NameBytes(5), std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(dialog->PresetList()->item(4, 1)->text().isEmpty());
    EXPECT_TRUE(dialog->NameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->WorkingName().isEmpty());
    // A position command is sent after the delete's name frame and waited for. Anything else the
    // delete sent to bank 5 would arrive before it, so the count of one frame below is final.
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.bank == 5 && f.channel == kSysPreset; }));
    view.SendCommand(kSysPosition, 0);
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.channel == kSysPosition; }));
    const std::vector<SimFrame> frames = BankFrames(view, 5);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(view.popupFlags.empty()) << "a delete shows no progress";
}

// Without a read device these buttons are disabled, so the handlers are called directly. No global
// image byte, view call or frame may change.
TEST_F(ProgramDlgTest, WithoutTheDeviceReadRecallAndDeleteDoNothingIfReached)
{
    PresetTestView view;
    ScriptedMessageBoxes boxes;
    auto dialog = Open(view);
    const ImageSnapshot before = ImageSnapshot::Take();
    dialog->OnRecallPreset();
    dialog->OnDeletePreset();
    EXPECT_EQ(ImageSnapshot::Take(), before);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.amp.ReceivedFrameCount(), 0u);
}

TEST_F(ProgramDlgTest, ThePcCommandsRunTheViewsFileCommands)
{
    PresetTestView view;
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    auto dialog = Open(view);

    // Recall all data from PC: the list shows the file's names afterwards.
    std::vector<std::uint8_t> all = Tag();
    // Layout of an all-presets file: the tag, 32 zero bytes, 21 presets named "Disk 1" to "Disk
    // 21", then 50 zero bytes.
    all.insert(all.end(), 32, 0);
    for (int n = 1; n <= 21; ++n)
        for (std::uint8_t b : DistinctPreset(n, "Disk " + std::to_string(n)))
            all.push_back(b);
    all.insert(all.end(), 50, 0);
    WriteBytes(folder / "disk.sxba", all);
    files.Answer({Path("disk.sxba")});
    QTest::mouseClick(dialog->Button(CProgramDlg::kRecallFromPcId), Qt::LeftButton);
    // Choice 0 is the "all" radio, which is the default.
    EXPECT_EQ(dialog->RecallChoice(), 0);
    EXPECT_TRUE(files.requests.back().filter.contains(QStringLiteral("*.sxba")));
    // Row 2 shows the file's third preset name.
    EXPECT_EQ(dialog->PresetList()->item(2, 1)->text(), QStringLiteral("Disk 3"));

    // Recall data from PC: one preset; the list stays.
    PresetImage one = g_CurrentPreset;
    CopyStringToField(one.name, 16, "Single");
    WriteBytes(folder / "single.dsps", PresetFileBytes(one));
    // Bank 1 is renamed in memory so the check below shows that a one-preset recall does not
    // rebuild the list.
    CopyStringToField(g_PresetBanks[0].name, 16, "Changed since");
    QTest::mouseClick(dialog->Radio(CProgramDlg::kRecallOneFromPcId), Qt::LeftButton);
    files.Answer({Path("single.dsps")});
    QTest::mouseClick(dialog->Button(CProgramDlg::kRecallFromPcId), Qt::LeftButton);
    EXPECT_EQ(dialog->RecallChoice(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurrentPreset.name)), "Single");
    EXPECT_EQ(dialog->PresetList()->item(0, 1)->text(), QStringLiteral("Disk 1"));
    // Loading one preset also tries to send it to the device. Offline that send fails and is
    // reported once.
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1) << "the one-preset load cannot be sent";

    // Store all data to PC without a device: the failure, no file asked for.
    const std::size_t asked = files.requests.size();
    QTest::mouseClick(dialog->Button(CProgramDlg::kStoreToPcId), Qt::LeftButton);
    EXPECT_EQ(dialog->StoreChoice(), 0);
    EXPECT_EQ(files.requests.size(), asked);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 2);

    // Store data to PC works offline.
    QTest::mouseClick(dialog->Radio(CProgramDlg::kStoreOneToPcId), Qt::LeftButton);
    // The chosen path has no extension. The file appears as saved.dsps with the one-preset size.
    files.Answer({Path("saved")});
    QTest::mouseClick(dialog->Button(CProgramDlg::kStoreToPcId), Qt::LeftButton);
    EXPECT_EQ(ReadBytes(folder / "saved.dsps").size(), kPresetFileBytes);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ProgramDlgTest, EnterAndEscapeNeverCloseItAndTheViewClearsThePointerAfterwards)
{
    PresetTestView view;
    bool stillOpen = false;
    // WhenModal's callback runs while the dialog is in its modal loop; OnProgramButton below
    // returns only after reject closes it.
    WhenModal<CProgramDlg>(
        [&](CProgramDlg* dialog)
        {
            EXPECT_EQ(g_ProgramDlg, dialog);
            for (QWidget* target :
                 {static_cast<QWidget*>(dialog), static_cast<QWidget*>(dialog->PresetList())})
            {
                QTest::keyClick(target, Qt::Key_Return);
                QTest::keyClick(target, Qt::Key_Escape);
                QTest::keyClick(target, Qt::Key_Enter);
            }
            stillOpen = dialog->isVisible();
            dialog->reject();
        });
    view.OnProgramButton();
    EXPECT_TRUE(stillOpen);
    // Once the modal run is over, the view has cleared the global pointer.
    EXPECT_EQ(g_ProgramDlg, nullptr);
}

TEST_F(ProgramDlgTest, ADisconnectDuringAStoreHidesThePopupAndTheDialogStaysUsable)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    auto dialog = Open(view);
    Type(*dialog, QStringLiteral("Halfway"));
    // The amplifier goes silent at output 3 of the write, so the store stalls part way and the
    // view drops the connection.
    view.amp.InjectFaultAt(SimFault::Silent, kTypeOutput, 3);
    QTest::mouseClick(dialog->Button(CProgramDlg::kStoreId), Qt::LeftButton);
    ASSERT_EQ(view.popupFlags, std::vector<int>{1}) << "flag 1: the popup disables this dialog, not the view";
    // One more pump after the disconnect lets the queued hide of the popup run.
    ASSERT_TRUE(view.PumpUntil([&] { return view.m_bConnected == 0; }));
    view.Pump();
    EXPECT_GE(view.popupHides, 1);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_TRUE(dialog->isEnabled());
    // The transfer flag falls back to 0 and the dialog is enabled again, so another command can
    // start.
    EXPECT_EQ(g_TransferActive.load(), 0);
}

TEST_F(ProgramDlgTest, TheHiddenModesAndStoreAndCloseBehaveAsBuilt)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    auto dialog = Open(view);
    // Recall mode relabels the recall button "UpLoad" and locks the name edit; store mode relabels
    // it "Save" and unlocks it. With preset 6 selected, store mode locks it again.
    dialog->OnRecallMode();
    EXPECT_EQ(dialog->Button(CProgramDlg::kRecallId)->text(), QStringLiteral("UpLoad"));
    EXPECT_TRUE(dialog->NameEdit()->isReadOnly());
    dialog->OnStoreMode();
    EXPECT_EQ(dialog->Button(CProgramDlg::kRecallId)->text(), QStringLiteral("Save"));
    EXPECT_FALSE(dialog->NameEdit()->isReadOnly());
    ClickRow(*dialog, 5);
    dialog->OnStoreMode();
    EXPECT_TRUE(dialog->NameEdit()->isReadOnly());

    view.MarkFrames();
    // Store-and-close accepts the dialog and writes bank 6 with the same eight frames as Store.
    dialog->OnStoreAndClose();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f)
                                  { return f.bank == 6 && f.type == kTypeOutput && f.channel == 5; }));
    EXPECT_EQ(BankFrames(view, 6).size(), 8u);
}
} // namespace

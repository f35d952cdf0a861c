/*
 * Drives the firmware update dialog end to end against the simulated amplifier. Each test writes
 * image files into a per-process temporary folder, types or browses a path and clicks the dialog's
 * buttons. It then pumps until `g_UpgradeRunning` drops back to 0 and checks the scripted message
 * boxes, the progress bar and the firmware step frames received since the mark. `Steps` and
 * `FramesSinceMark` only see frames after `MarkFrames`, so each test marks before it clicks start.
 * Scripted message boxes and file dialogs record what was shown and answer from a queue, so no
 * modal window blocks a test.
 */
#include "SystemDlgTestSupport.h"

#include "BitButton.h"
#include "FirmwareSettings.h"
#include "FirmwareUpdate.h"
#include "GradientProgressCtrl.h"
#include "ScriptedPorts.h"
#include "UpgradeDlg.h"

#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The English box shown once an update completes; `kRunningEn` is the refusal shown for each
// forbidden action while an update runs.
const QString kSuccessEn = QStringLiteral("Update successfully!");
const QString kRunningEn = QStringLiteral("Don't close up the update!");

class UpgradeDlgTest : public SystemDlgTest
{
protected:
    void SetUp() override
    {
        // The base runs first, so the settings store and the list of missing pictures are cleared
        // before the folder is made.
        SystemDlgTest::SetUp();
        // Named by process id, so test programs running at the same time never share files; within
        // one program every test reuses the name, which is why `TearDown` removes it.
        m_Folder = std::filesystem::temp_directory_path() / ("qad-upgrade-dlg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override
    {
        // The folder goes before the base's checks, which clear the settings store that may name
        // files in it.
        std::filesystem::remove_all(m_Folder);
        SystemDlgTest::TearDown();
    }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const auto path = m_Folder / name;
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the path is handed to the dialog.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    static Bytes Image(std::size_t n)
    {
        Bytes b(n);
        // Counts up from 11 and wraps at 256 (index 245 holds 0), so neighbouring bytes differ and
        // a dropped or reordered block shows in the `DataOf` comparison.
        std::iota(b.begin(), b.end(), std::uint8_t{11});
        return b;
    }

    // The dialog as the user sees it: shown, the path typed into its edit.
    std::unique_ptr<CUpgradeDlg> Open()
    {
        // Built on the view's live connection and firmware settings, so the dialog starts with
        // whatever path those settings hold.
        auto dialog = std::make_unique<CUpgradeDlg>(*view.Connection(), view.m_FirmwareSettings, &view);
        dialog->show();
        return dialog;
    }
    static void TypePath(CUpgradeDlg& dialog, const std::string& path)
    {
        QLineEdit* edit = Child<QLineEdit>(dialog, CUpgradeDlg::kPathEdit);
        ASSERT_NE(edit, nullptr);
        // Selecting everything first makes the typed path replace the stored path the dialog opens
        // with, rather than append to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(path));
    }
    static void Click(CUpgradeDlg& dialog, int id)
    {
        CBitButton* button = Child<CBitButton>(dialog, id);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static CGradientProgressCtrl* Bar(CUpgradeDlg& dialog)
    {
        return Child<CGradientProgressCtrl>(dialog, CUpgradeDlg::kProgressBar);
    }

    // The firmware step frames the amplifier received since the mark.
    std::vector<SimFrame> Steps() const
    {
        // Every firmware step, DSP or controller, is taken as a system write whose channel is at
        // least `FW_DSP_START`; the controller test reads its `FW_CTRL_` codes through this too.
        std::vector<SimFrame> steps;
        for (const SimFrame& f : view.FramesSinceMark())
            if (f.type == simwire::kTypeSystem && f.kind == simwire::kKindWrite && f.channel >= FW_DSP_START)
                steps.push_back(f);
        return steps;
    }
    static Bytes DataOf(const std::vector<SimFrame>& steps, int dataStep, std::size_t size)
    {
        Bytes image;
        // Payloads of the data step are joined in arrival order.
        for (const SimFrame& f : steps)
            if (f.channel == dataStep)
                image.insert(image.end(), f.payload.begin(), f.payload.end());
        // Cut to the image size, so bytes past the image in the last block are ignored; 1000 bytes
        // in 48-byte blocks arrive as 21 blocks, up to 1008 bytes, and are cut back to 1000.
        image.resize(std::min(image.size(), size));
        return image;
    }

    // Lets the update run to its end and the dialog show it.
    bool RunToEnd(CUpgradeDlg& dialog)
    {
        return view.PumpUntil(
            [&]
            {
                // Polled on each pump as a timer would, so the bar and any end box appear before
                // the loop sees the update stopped; the result is false if the pump gives up
                // first.
                dialog.PollProgress();
                return g_UpgradeRunning == 0;
            });
    }

    // Built after the base constructor's `ResetDialogsState`, so the view starts from fresh
    // program values.
    DialogTestView view;
    // Each records what was shown or requested and answers from a queue the test fills beforehand.
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    std::filesystem::path m_Folder;
};

TEST_F(UpgradeDlgTest, AWholeDspUpdateEndsWithOneSuccessAndAFullBar)
{
    ASSERT_TRUE(view.ConnectAndRead());
    const Bytes image = Image(1000);
    const std::string path = Write("main.dsp", image);
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Device Firmware Update"));
    view.amp.RestartAfter(simwire::kTypeSystem, FW_DSP_START);
    view.MarkFrames();
    TypePath(*dialog, path);
    Click(*dialog, CUpgradeDlg::kStartButton);
    EXPECT_EQ(g_FirmwarePath, path) << "the typed path is the one loaded";
    EXPECT_EQ(g_UpgradeRunning, 1);
    CGradientProgressCtrl* bar = Bar(*dialog);
    ASSERT_NE(bar, nullptr);
    // The range is 1000 / 48 + 6 = 20 + 6 = 26, set as soon as start is clicked.
    EXPECT_EQ(bar->GetRangeUpper(), 1000 / 48 + 6);
    EXPECT_EQ(bar->GetPos(), 0);
    // The global points at this dialog's bar while the dialog lives; destroying the dialog clears
    // it, as checked at the end.
    EXPECT_EQ(g_UpgradeProgressBar, bar);

    ASSERT_TRUE(RunToEnd(*dialog));
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{kSuccessEn}) << "one success box and nothing else";
    EXPECT_EQ(view.Count("ShowConnectFailure"), 0);
    // Answered steps count (1000 + 47) / 48 + 3 = 21 + 3 = 24, which is less than the range of 26.
    EXPECT_EQ(g_FirmwareProgress, (1000 + 47) / 48 + 3) << "every answered step counted";
    // The bar still reaches 26, so a completed update sets it to the top instead of to the step
    // count.
    EXPECT_EQ(bar->GetPos(), bar->GetRangeUpper()) << "a completed update fills the bar";
    EXPECT_EQ(bar->Text(), QStringLiteral("Complete 100 %"));

    const std::vector<SimFrame> steps = Steps();
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps.front().channel, FW_DSP_START);
    EXPECT_EQ(steps[1].channel, FW_DSP_INFO);
    EXPECT_EQ(steps.back().channel, FW_DSP_END);
    // The data blocks joined and cut to 1000 bytes must equal the counted image exactly.
    EXPECT_EQ(DataOf(steps, FW_DSP_DATA, image.size()), image) << "the device got the whole image";

    // After the update the dialog closes normally, and the view leaves no update mode behind.
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    // Destroying the dialog is what clears the view's pointer to the bar.
    dialog.reset();
    EXPECT_EQ(g_UpgradeProgressBar, nullptr);
}

TEST_F(UpgradeDlgTest, AWholeControllerUpdateEndsWithOneSuccess)
{
    // Chinese, with no device read first: a controller update starts without `ConnectAndRead`.
    g_Language = 1;
    const Bytes image = Image(150);
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设备固件更新"));
    view.MarkFrames();
    TypePath(*dialog, Write("hand.contr", image));
    Click(*dialog, CUpgradeDlg::kStartButton);
    ASSERT_EQ(g_UpgradeRunning, 1);
    ASSERT_TRUE(RunToEnd(*dialog));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("手控器"))) << "the controller warning comes first";
    EXPECT_EQ(boxes.Texts()[1], QStringLiteral("固件更新完成!"));
    CGradientProgressCtrl* bar = Bar(*dialog);
    EXPECT_EQ(bar->GetPos(), bar->GetRangeUpper());
    // 150 / 48 + 6 = 3 + 6 = 9; the 150 bytes need four data steps (3 × 48 = 144, plus 6),
    // matching the four `FW_CTRL_DATA` codes expected below.
    EXPECT_EQ(bar->GetRangeUpper(), 150 / 48 + 6);
    std::vector<int> codes;
    for (const SimFrame& f : Steps())
        codes.push_back(f.channel);
    EXPECT_EQ(codes, (std::vector<int>{FW_CTRL_START, FW_CTRL_PREPARE, FW_CTRL_DATA, FW_CTRL_DATA,
                                       FW_CTRL_DATA, FW_CTRL_DATA, FW_CTRL_END}));
    EXPECT_EQ(DataOf(Steps(), FW_CTRL_DATA, image.size()), image);
}

TEST_F(UpgradeDlgTest, ARefusedFileSendsNothingAndLeavesTheLinkAlone)
{
    ASSERT_TRUE(view.ConnectAndRead());
    const struct
    {
        int language;
        std::string name;
        std::size_t size;
        bool exists;
        QString message;
        // The marker `<empty>` means the dialog clears the edit; an empty value means the typed
        // path stays.
        QString editAfter; // empty: the path typed stays
    } cases[] = {
        {0, "empty.dsp", 0, true, QStringLiteral("Hex File error!"), {}},
        {1, "empty.dsp", 0, true, QStringLiteral("固件文件错误!"), {}},
        {0, "missing.dsp", 0, false, QStringLiteral("Hex File error!"), QStringLiteral("<empty>")},
        {0, "main.DSP", 100, true, QStringLiteral("升级文件类型错误！"), {}},
        {0, "notes.txt", 100, true, QStringLiteral("升级文件类型错误！"), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name + (c.language ? " zh" : " en"));
        g_Language = c.language;
        // The missing case writes no file, so only its path exists.
        const std::string path = c.exists ? Write(c.name, Image(c.size)) : (m_Folder / c.name).string();
        auto dialog = Open();
        // Each case opens a new dialog and compares only its own boxes.
        boxes.shown.clear();
        view.MarkFrames();
        TypePath(*dialog, path);
        Click(*dialog, CUpgradeDlg::kStartButton);
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{c.message});
        EXPECT_EQ(g_UpgradeRunning, 0);
        EXPECT_TRUE(view.Connection()->IsConnected()) << "the live link stays";
        const QString edit = Child<QLineEdit>(*dialog, CUpgradeDlg::kPathEdit)->text();
        // Only the missing file clears the edit; empty files and wrong extensions, including upper
        // case `.DSP`, leave the path the user typed.
        EXPECT_EQ(edit, c.editAfter == QStringLiteral("<empty>") ? QString() : QString::fromStdString(path));
        // Waiting for two polls lets any queued firmware step leave before the count.
        const std::vector<SimFrame> frames = FramesAfterTwoPolls(view);
        EXPECT_EQ(CountFrames(frames, [](const SimFrame& f) { return f.channel >= FW_DSP_START; }), 0)
            << "no firmware step went out";
    }
}

TEST_F(UpgradeDlgTest, AnUnplugEndsTheUpdateWithTheLinkErrorAndTheDialogIsUsableAgain)
{
    ASSERT_TRUE(view.ConnectAndRead());
    // The cable goes once the first data block has been answered: the open handle is dead from
    // then on, whenever the test gets to pull the plug for good.
    view.amp.RestartAfter(simwire::kTypeSystem, FW_DSP_DATA);
    // 48 × 200 = 9600 bytes, 200 data blocks, long enough that the unplug lands while blocks are
    // still going out.
    const std::string path = Write("big.dsp", Image(48 * 200));
    auto dialog = Open();
    view.MarkFrames();
    TypePath(*dialog, path);
    Click(*dialog, CUpgradeDlg::kStartButton);
    ASSERT_EQ(g_UpgradeRunning, 1);
    // The plug is pulled only once a data step has gone out, so the bar has answered steps to
    // show.
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.channel == FW_DSP_DATA; }).has_value());
    view.amp.Unplug();
    ASSERT_TRUE(RunToEnd(*dialog));
    EXPECT_EQ(g_UpgradeDone, 0);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1) << "the update ends with the link error";
    EXPECT_TRUE(boxes.Texts().empty()) << "no success text";
    CGradientProgressCtrl* bar = Bar(*dialog);
    EXPECT_GT(bar->GetPos(), 0) << "the answered steps show";
    EXPECT_LT(bar->GetPos(), bar->GetRangeUpper()) << "the bar stays where the update stopped";
    EXPECT_FALSE(view.Connection()->IsConnected());

    // Usable again: browse asks for a file, and a new update runs through once the device is back.
    const std::string next = Write("next.contr", Image(100));
    // Queued before the click, as the scripted file dialog answers from its queue.
    files.Answer({QString::fromStdString(next)});
    Click(*dialog, CUpgradeDlg::kBrowseButton);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(Child<QLineEdit>(*dialog, CUpgradeDlg::kPathEdit)->text(), QString::fromStdString(next));
    // The device must be back before start, or the new update would fail on the dead link.
    view.amp.PlugIn();
    Click(*dialog, CUpgradeDlg::kStartButton);
    ASSERT_EQ(g_UpgradeRunning, 1);
    ASSERT_TRUE(RunToEnd(*dialog));
    // The `.contr` file brings the controller warning before the success box.
    ASSERT_EQ(boxes.Texts().size(), 2u) << "the controller warning, then the success";
    EXPECT_EQ(boxes.Texts()[1], kSuccessEn);
    EXPECT_EQ(bar->GetPos(), bar->GetRangeUpper());
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
}

// A rejected end step is written once more; rejected again, the update ends without success and
// the bar is not filled.
TEST_F(UpgradeDlgTest, AnEndTheDeviceRejectsTwiceIsNoSuccess)
{
    ASSERT_TRUE(view.ConnectAndRead());
    // The amplifier rejects the end step twice, which covers the first write and the single retry
    // counted below.
    view.amp.InjectFaultAt(SimFault::Reject, simwire::kTypeSystem, FW_DSP_END, 2);
    auto dialog = Open();
    view.MarkFrames();
    TypePath(*dialog, Write("fw.dsp", Image(300)));
    Click(*dialog, CUpgradeDlg::kStartButton);
    ASSERT_EQ(g_UpgradeRunning, 1);
    ASSERT_TRUE(RunToEnd(*dialog));
    EXPECT_TRUE(boxes.Texts().empty()) << "no success text";
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_EQ(g_UpgradeDone, 0);
    // Exactly two end steps: one retry after a rejection, and none after the second.
    EXPECT_EQ(CountFrames(Steps(), [](const SimFrame& f) { return f.channel == FW_DSP_END; }), 2);
    CGradientProgressCtrl* bar = Bar(*dialog);
    EXPECT_LT(bar->GetPos(), bar->GetRangeUpper());
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(UpgradeDlgTest, CloseBrowseAndFactoryResetAreRefusedWhileTheUpdateRuns)
{
    ASSERT_TRUE(view.ConnectAndRead());
    const std::string path = Write("fw.dsp", Image(500));
    auto dialog = Open();
    TypePath(*dialog, path);
    view.MarkFrames();
    Click(*dialog, CUpgradeDlg::kStartButton);
    // The update ends only when the view handles its end; until the test pumps, it runs.
    ASSERT_EQ(g_UpgradeRunning, 1);

    Click(*dialog, CUpgradeDlg::kBrowseButton);
    EXPECT_TRUE(files.requests.empty()) << "no file dialog while the update runs";
    dialog->close();
    // The close box is refused while running and adds one `kRunningEn` box.
    EXPECT_TRUE(dialog->isVisible()) << "the close box is refused";
    // Escape keeps the dialog open without a box of its own, as the count of three below shows.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    Click(*dialog, CUpgradeDlg::kFactoryResetButton);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>(3, kRunningEn)) << "browse, close and reset each refused";
    // Start while running neither shows a box nor begins a second update.
    Click(*dialog, CUpgradeDlg::kStartButton);
    EXPECT_EQ(boxes.Texts().size(), 3u) << "start does nothing while running";

    ASSERT_TRUE(RunToEnd(*dialog));
    EXPECT_EQ(boxes.Texts().back(), kSuccessEn);
    // No wait is needed: the update has ended, so anything the reset had queued would have gone
    // out with the update's frames.
    EXPECT_EQ(CountFrames(view.FramesSinceMark(),
                          [](const SimFrame& f) { return IsSystemWrite(f, simwire::kSysFactoryReset); }),
              0)
        << "the refused reset sent nothing";
    dialog->close();
    EXPECT_FALSE(dialog->isVisible()) << "after the update the dialog closes";
}

TEST_F(UpgradeDlgTest, EnterAndEscapeNeitherStartNorClose)
{
    ASSERT_TRUE(view.ConnectAndRead());
    auto dialog = Open();
    TypePath(*dialog, Write("fw.dsp", Image(100)));
    QLineEdit* edit = Child<QLineEdit>(*dialog, CUpgradeDlg::kPathEdit);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
    {
        // Each key is sent to both the path edit and the dialog, so neither a default button nor
        // the dialog's own key handling may act on it.
        QTest::keyClick(edit, key);
        QTest::keyClick(dialog.get(), key);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(g_UpgradeRunning, 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(view.Connection()->IsConnected());
}

TEST_F(UpgradeDlgTest, FactoryResetYesSendsTheFrameNoSendsNothingAndWithoutADeviceTheMessage)
{
    ASSERT_TRUE(view.ConnectAndRead());
    {
        auto dialog = Open();
        view.MarkFrames();
        // The No answer is queued before the click that asks the question.
        boxes.Answer({MessageBoxPort::IdNo});
        Click(*dialog, CUpgradeDlg::kFactoryResetButton);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].buttons, MessageBoxPort::YesNo);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("After restoring the factory settings")));
        EXPECT_TRUE(dialog->isVisible()) << "No leaves the dialog open";
        EXPECT_EQ(CountFrames(FramesAfterTwoPolls(view),
                              [](const SimFrame& f) { return f.channel == simwire::kSysFactoryReset; }),
                  0);
    }
    {
        auto dialog = Open();
        view.MarkFrames();
        boxes.shown.clear();
        boxes.Answer({MessageBoxPort::IdYes});
        Click(*dialog, CUpgradeDlg::kFactoryResetButton);
        EXPECT_EQ(boxes.shown.size(), 1u);
        // Yes accepts the dialog, so it closes with an Accepted result.
        EXPECT_FALSE(dialog->isVisible()) << "the dialog closes as with OK";
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        const auto frame =
            view.WaitForFrame([](const SimFrame& f) { return f.channel == simwire::kSysFactoryReset; });
        ASSERT_TRUE(frame.has_value());
        const Bytes expected{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04, 0x89, 0x00, 0x00, 0x00,
                             0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0xAA};
        // The whole encoded frame is compared byte for byte.
        EXPECT_EQ(EncodeSimFrame(*frame), expected);
    }
    // With no device, Yes still gets asked; a second box then reports the missing device.
    view.Connection()->Disconnect();
    for (int language : {0, 1})
    {
        g_Language = language;
        auto dialog = Open();
        boxes.shown.clear();
        boxes.Answer({MessageBoxPort::IdYes});
        Click(*dialog, CUpgradeDlg::kFactoryResetButton);
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text,
                  language ? QStringLiteral("设备未连接") : QStringLiteral("The device is not connected"));
        // Even without a device, answering Yes closes the dialog.
        EXPECT_FALSE(dialog->isVisible());
    }
}

// The settings key: created with both values by the first load, read by later loads, written by a
// chosen file only while it exists.
TEST_F(UpgradeDlgTest, FirmwareFileSettingsInTheUsersStore)
{
    // Reads one key of the firmware group from the user's store as a variant, so an absent key
    // shows as invalid.
    const auto stored = [](const char* key)
    {
        const auto settings = SettingsStore::Open();
        settings->beginGroup(QLatin1String(SettingsStore::kFirmwareGroup));
        return settings->value(QLatin1String(key));
    };
    // The application folder given here is the path stored on first load.
    CFirmwareSettings settings(QStringLiteral("/opt/qad"));

    // A save before the key exists creates nothing.
    g_FirmwarePath = "/tmp/x.dsp";
    // Saving before any load has created the key writes nothing.
    settings.SaveFirmwarePathSettings();
    EXPECT_FALSE(stored(SettingsStore::kFirmwareName).isValid());
    g_FirmwarePath.clear();

    // First run: created, empty name, the application folder text.
    EXPECT_TRUE(settings.LoadFirmwarePathSettings());
    EXPECT_EQ(stored(SettingsStore::kFirmwareName).toString(), QString());
    EXPECT_EQ(stored(SettingsStore::kFirmwarePath).toString(), QStringLiteral("/opt/qad"));
    EXPECT_TRUE(g_FirmwarePath.empty());

    // Choosing a file stores it and the folder text.
    const std::string chosen = Write("chosen.contr", Image(10));
    // The second, empty answer is used by the cancelled selection further down.
    files.Answer({QString::fromStdString(chosen), QString()});
    EXPECT_TRUE(settings.SelectFirmwareFile(nullptr));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_TRUE(files.requests[0].open);
    EXPECT_TRUE(files.requests[0].filter.contains(QStringLiteral("*.contr")));
    EXPECT_TRUE(files.requests[0].filter.contains(QStringLiteral("*.dsp")));
    EXPECT_EQ(g_FirmwarePath, chosen);
    const QString folder = QDir::toNativeSeparators(QDir::currentPath()) + QStringLiteral("/DataFile/*.bin");
    EXPECT_EQ(settings.m_FirmwareFolder, folder);
    EXPECT_EQ(stored(SettingsStore::kFirmwareName).toString(), QString::fromStdString(chosen));
    EXPECT_EQ(stored(SettingsStore::kFirmwarePath).toString(), folder);

    // Cancelled: nothing changes.
    EXPECT_FALSE(settings.SelectFirmwareFile(nullptr));
    EXPECT_EQ(g_FirmwarePath, chosen);

    // The next run reads both back.
    g_FirmwarePath.clear();
    // A different application folder, yet the folder stored earlier wins over it.
    CFirmwareSettings next(QStringLiteral("/elsewhere"));
    next.LoadFirmwarePathSettings();
    EXPECT_EQ(g_FirmwarePath, chosen);
    EXPECT_EQ(next.m_FirmwareFolder, folder);

    // The dialog starts with the stored path; a cancelled browse shows it again over a typed one.
    auto dialog = Open();
    QLineEdit* edit = Child<QLineEdit>(*dialog, CUpgradeDlg::kPathEdit);
    EXPECT_EQ(edit->text(), QString::fromStdString(chosen));
    TypePath(*dialog, "/typed/but/unused.dsp");
    // Both scripted answers are used up by now, so this browse gets no file and the edit shows the
    // stored path again.
    Click(*dialog, CUpgradeDlg::kBrowseButton);
    EXPECT_EQ(edit->text(), QString::fromStdString(chosen));
    EXPECT_EQ(stored(SettingsStore::kFirmwareName).toString(), QString::fromStdString(chosen));
}
} // namespace

// The preset and system dialogs as the main window opens them: the preset popup and its load and
// save dialogs, the view's preset file commands, the main menu's dialogs and the hidden launchers,
// each driven through the real window against the simulated amplifier.

#include "MainViewFixture.h"

#include "AboutSoftDlg.h"
#include "BitButton.h"
#include "ByteOrder.h"
#include "CurSYSDlg.h"
#include "FontStatic.h"
#include "InputSourceNameDlg.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NameField.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ProgramDlg.h"
#include "SimFrame.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"
#include "SpeakerPositions.h"
#include "SvolumeDLG.h"
#include "TransparentStatic.h"
#include "UpgradeDlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <map>

namespace
{
namespace fs = std::filesystem;

using simwire::kKindRequest;
using simwire::kKindWrite;
using simwire::kSysPreset;
using simwire::kTypeMusic;
using simwire::kTypeOutput;
using simwire::kTypeSystem;
// Offset inside an output channel's record of its delay word, stored low byte first;
// DistinctPreset writes it there and DeviceDelay reads it back from the same place.
constexpr std::size_t kDelayByte = 252;

// A device preset every channel's delay and gain tell apart from the others and from a fresh one.
SimPresetImage DistinctPreset(int bank, const std::string& name)
{
    // Starts from the default image, so every field the loop leaves alone keeps a fresh preset's
    // value and only delays and gains tell the banks apart.
    SimPresetImage image = MakeDefaultPreset(bank, name);
    for (int c = 0; c < simimage::kOutputChannels; ++c)
    {
        std::uint8_t* out = image.data() + simimage::OutputOffset(c);
        // The delay is 40 per bank plus the channel index: bank 3 gives 120 to 125, so preset 3's
        // CH6 holds 125, the value the recall below waits for.
        const int delay = 40 * bank + c;
        // The word is split low byte first, so 125 becomes 0x7D at kDelayByte and 0x00 right after
        // it; DeviceDelay joins the two bytes in the same order.
        out[kDelayByte] = static_cast<std::uint8_t>(delay & 0xFF);
        out[kDelayByte + 1] = static_cast<std::uint8_t>(delay >> 8);
        // The word in bytes 2 and 3 also differs by bank and channel, for example 610 + 30 + 0 =
        // 640 for bank 3, channel 0.
        const int gainCode = 610 + 10 * bank + c;
        out[2] = static_cast<std::uint8_t>(gainCode & 0xFF);
        out[3] = static_cast<std::uint8_t>(gainCode >> 8);
    }
    return image;
}

// Rebuilds the delay word from a device image, low byte first, so DeviceDelay(DistinctPreset(3,
// name), 5) returns 125.
int DeviceDelay(const SimPresetImage& image, int channel)
{
    const std::size_t at = simimage::OutputOffset(channel) + kDelayByte;
    return image[at] | (image[at + 1] << 8);
}

// The field is taken as exactly kPresetNameBytes bytes, whatever it holds after the name.
std::string NameOf(const std::uint8_t* field)
{
    return BytesToString(field, kPresetNameBytes);
}

// Adds two things to the main view fixture: a way to answer modal dialogs from inside their own
// event loops, and one scratch folder per test for preset files.
class MainViewDialogsTest : public MainViewFixture
{
protected:
    // Deletes the polling timers before the base teardown, so none of them can fire while the
    // fixture is shutting down.
    void TearDown() override
    {
        for (QTimer* timer : m_Timers)
            delete timer;
        m_Timers.clear();
        MainViewFixture::TearDown();
    }

    // Runs act on the modal dialog of type Dialog once it is the active modal window, from inside
    // its own event loop; act must end it. Gives up after ten seconds.
    template <class Dialog> void WhenModal(std::function<void(Dialog&)> act)
    {
        // The timer has no parent, so m_Timers owns it and TearDown deletes it; it stays alive
        // after act runs.
        auto* timer = new QTimer;
        m_Timers.push_back(timer);
        // The deadline is taken when the handler is armed, not when the dialog opens, so the ten
        // seconds include the time the caller needs to open the dialog.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Checks every 3 ms. The dialog only becomes the active modal widget once its exec loop
        // runs, and the caller starts that loop after arming this handler, so the check has to
        // come from timer events delivered by that loop.
        timer->setInterval(3);
        QObject::connect(timer, &QTimer::timeout,
                         [timer, act, deadline]
                         {
                             // qobject_cast gives null for a modal window of any other type, so a
                             // different dialog on top is waited past rather than handed to act.
                             auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                             if (dialog == nullptr || !dialog->isVisible())
                             {
                                 // Once the deadline passes, the timer stops and act is never
                                 // called. The variables act would have set keep their first
                                 // values, so the test's checks fail instead of the test waiting
                                 // forever.
                                 if (std::chrono::steady_clock::now() > deadline)
                                     timer->stop();
                                 return;
                             }
                             // Stopped before act runs, because act pumps events itself
                             // (PumpUntil, WaitForFrame, nested dialogs) and could otherwise
                             // re-enter this callback and act a second time.
                             timer->stop();
                             act(*dialog);
                         });
        timer->start();
    }

    // Looks the button up by its control id and clicks it through the button's own click call
    // rather than a mouse event at a screen position.
    void ClickHidden(int id) { At<QAbstractButton>(id)->click(); }

    // The name entry, when it opens, takes the name and OK.
    void EnterName(const QString& name)
    {
        // Only arms a handler, so it must be called before the click that asks for a name. In the
        // save test it is armed from inside the save dialog's handler, which makes the name entry
        // a modal opened on top of a modal.
        WhenModal<CInputSourceNameDlg>(
            [name](CInputSourceNameDlg& entry)
            {
                // Cleared first because keyClicks types at the cursor; any name already in the
                // field would otherwise stay in front of the typed one.
                entry.NameEdit()->clear();
                QTest::keyClicks(entry.NameEdit(), name);
                // Pressing OK is what ends the name dialog's loop, which is what WhenModal
                // requires of act.
                QTest::mouseClick(entry.OkButton(), Qt::LeftButton);
            });
    }

    bool BatchDone()
    {
        // Both conditions must hold at the same time: the transfer dialog hidden and no active
        // transfer. Returns false if PumpUntil gives up first.
        return PumpUntil([] { return !g_TransferDlg->isVisible() && g_TransferActive == 0; });
    }

    QString ShownName() { return At<QLineEdit>(CKVR6View::kPresetNameField)->text(); }

    fs::path Scratch(const std::string& name)
    {
        // The folder is created on first use and then reused, so every file of one test lands in
        // the same place.
        if (m_Scratch.empty())
            m_Scratch = TestFolder("files");
        return m_Scratch / name;
    }

private:
    std::vector<QTimer*> m_Timers;
    fs::path m_Scratch;
};
} // namespace

// ---- The preset popup --------------------------------------------------------------------------

TEST_F(MainViewDialogsTest, ThePresetPopupsOpenRecallsADevicePresetAndSaveStoresTheLiveImageUnderATypedName)
{
    // Preset 3 on the amplifier gets delays 120 to 125 and the name "Club 3", so both the recall
    // and the load dialog's button text stand out from default values.
    amp.SetImage(3, DistinctPreset(3, "Club 3"));
    OpenLive();
    // The live name before the recall, kept to show at the end that a recall from the load dialog
    // does not replace it.
    const std::string liveName = NameOf(g_CurrentPreset.name);

    // Open: the load dialog shows the device's names; its preset 3 is read into the live image.
    menus.Pick({32827});
    // The command queued just above answers the popup shown by the click further down; the handler
    // below then runs inside the load dialog that this command opens.
    QString button3;
    std::vector<SimFrame> recall;
    WhenModal<CSourceLoadDlg>(
        [&](CSourceLoadDlg& load)
        {
            // While the load dialog is up, the global points at it and the view's dialog mode is
            // 1. The save dialog uses mode 2, and both go back to 0 and null after acceptance.
            EXPECT_EQ(g_PresetLoadDlg, &load);
            EXPECT_EQ(view->m_nPresetDlgMode, 1);
            button3 = load.PresetButton(3)->text();
            // Frames are marked just before the click, so recall holds only what the recall itself
            // sent.
            MarkFrames();
            QTest::mouseClick(load.PresetButton(3), Qt::LeftButton);
            // Waits for preset 3's CH6 delay, 40 * 3 + 5 = 125, to reach the model.
            EXPECT_TRUE(PumpUntil([this] { return Out(5).GetDelay() == 125; }));
            // The whole batch must end before the frames are collected and the dialog is accepted,
            // so recall holds the complete recall.
            EXPECT_TRUE(BatchDone());
            recall = FramesSinceMark();
            load.accept();
        });
    // Shows the two-entry popup. The queued pick opens the load dialog modally, so this call
    // returns only after the handler accepts it.
    QTest::mouseClick(At<QWidget>(CKVR6View::kPresetPopup), Qt::LeftButton);
    ASSERT_EQ(menus.shown.size(), 1u);
    ASSERT_EQ(menus.shown[0].entries.size(), 2u);
    EXPECT_EQ(menus.shown[0].entries[0].text, QStringLiteral("Open"));
    EXPECT_EQ(menus.shown[0].entries[1].text, QStringLiteral("Save"));
    EXPECT_EQ(button3, QStringLiteral("Club 3"));
    EXPECT_EQ(g_PresetLoadDlg, nullptr);
    EXPECT_EQ(view->m_nPresetDlgMode, 0) << "an accepted dialog ends the mode";
    // Counts only request frames to bank 3 of the music or output types; system frames and write
    // frames are ignored.
    int requests = 0;
    for (const SimFrame& f : recall)
        if (f.kind == kKindRequest && f.bank == 3 && (f.type == kTypeMusic || f.type == kTypeOutput))
            ++requests;
    // 7 = one music-input request + six output requests.
    EXPECT_EQ(requests, 7) << "the music input and six outputs of preset 3";
    // Preset 3 is copied here so the end of the test can show that saving into preset 2 leaves it
    // byte for byte unchanged.
    const SimPresetImage device3 = amp.Image(3);
    for (int c = 0; c < 6; ++c)
    {
        SCOPED_TRACE(c);
        // Each channel holds preset 3's delay, 120 + c.
        EXPECT_EQ(Out(c).GetDelay(), 40 * 3 + c);
        // The gain spin shows the model's gain for the same channel, so the view was refreshed
        // after the recall.
        EXPECT_EQ(At<CNumSpin>(CKVR6View::kGainSpinFirst + c)->GetPos(), Out(c).GetGain());
    }
    // A non-zero gain keeps the spin check above from passing just because both sides are zero.
    EXPECT_NE(Out(0).GetGain(), 0);
    EXPECT_EQ(NameOf(g_CurrentPreset.name), liveName) << "a recall from the load dialog keeps the live name";

    // Save: an edit of the live settings, stored as preset 2 under a typed name of the full 15
    // characters, all of which the view shows.
    Out(1).SetDelay(777);
    // Lets the 777 delay write finish before the save starts, so MarkFrames inside the save
    // handler does not catch it.
    SettleLink();
    menus.Pick({32828});
    QString entryShown;
    WhenModal<CSourceSaveDlg>(
        [&](CSourceSaveDlg& save)
        {
            // Mode 2 marks the save dialog. The handler arms the name entry before clicking preset
            // button 2, because that click asks for the name.
            EXPECT_EQ(view->m_nPresetDlgMode, 2);
            MarkFrames();
            EnterName(QStringLiteral("Evening Stage 2"));
            QTest::mouseClick(save.PresetButton(2), Qt::LeftButton);
            // Waits for the write of the last output channel to bank 2, then for the batch to end,
            // before reading the button text and accepting.
            EXPECT_TRUE(WaitForFrame(
                [](const SimFrame& f)
                { return f.kind == kKindWrite && f.bank == 2 && f.type == kTypeOutput && f.channel == 5; }));
            EXPECT_TRUE(BatchDone());
            entryShown = save.PresetButton(2)->text();
            save.accept();
        });
    // The second popup click; this time the queued save command opens the save dialog.
    QTest::mouseClick(At<QWidget>(CKVR6View::kPresetPopup), Qt::LeftButton);
    EXPECT_EQ(entryShown, QStringLiteral("Evening Stage 2"));
    const std::vector<SimFrame> writes = Writes();
    ASSERT_FALSE(writes.empty());
    // The first write after the mark is the system preset write, which comes ahead of the preset's
    // own data.
    EXPECT_EQ(writes[0].type, kTypeSystem);
    EXPECT_EQ(writes[0].channel, kSysPreset);
    const SimPresetImage device2 = amp.Image(2);
    // All 15 characters of the typed name reach the device's name field without being cut short.
    EXPECT_EQ(NameOf(device2.data()), "Evening Stage 2");
    EXPECT_EQ(DeviceDelay(device2, 1), 777);
    // Every channel but CH2 keeps preset 3's recalled delays (120, 122 to 125), which shows the
    // save stores the live image as it is rather than defaults.
    for (int c : {0, 2, 3, 4, 5})
        EXPECT_EQ(DeviceDelay(device2, c), 40 * 3 + c) << "the live image as recalled, channel " << c;
    // g_PresetBanks is indexed from zero, so preset 2's name is at index 1.
    EXPECT_EQ(NameOf(g_PresetBanks[1].name), "Evening Stage 2");
    EXPECT_EQ(NameOf(g_CurrentPreset.name), "Evening Stage 2");
    EXPECT_EQ(ShownName(), QStringLiteral("Evening Stage 2"));
    EXPECT_TRUE(
        At<CTransparentStatic>(CKVR6View::kTitleLabel)->text().endsWith(QStringLiteral("Evening Stage 2")));
    // Compares with the copy taken before the save: writing preset 2 did not touch preset 3.
    EXPECT_EQ(amp.Image(3), device3) << "the recalled preset stays as it was";
}

// ---- Preset files ------------------------------------------------------------------------------

TEST_F(MainViewDialogsTest, AOnePresetFileSavedByTheViewLoadsBackAndADamagedOneChangesNothing)
{
    OpenLive();
    for (int c = 0; c < 6; ++c)
        Out(c).SetDelay(300 + 7 * c);
    SettleLink();
    const fs::path saved = Scratch("evening.dsps");
    // The answered path has no extension; the exists check on saved shows that the view adds
    // ".dsps".
    files.Answer({QString::fromStdString((Scratch("evening")).string())});
    // The file commands return 1 when they succeed and 0 when they refuse, as the damaged-file
    // rounds below expect.
    ASSERT_EQ(view->DoSavePresetFile(), 1);
    ASSERT_TRUE(fs::exists(saved)) << "the extension is added";
    // The name shown after saving is the file's stem, "evening".
    EXPECT_EQ(ShownName(), QStringLiteral("evening"));

    // Other settings, then the file back through the view's load command.
    for (int c = 0; c < 6; ++c)
        Out(c).SetDelay(11 + c);
    // Settles the 11 to 16 delay writes, so the frames marked next come only from the load.
    SettleLink();
    MarkFrames();
    files.Answer({QString::fromStdString(saved.string())});
    ASSERT_EQ(view->DoLoadPresetFile(), 1);
    // Exactly two file requests in all: the save's and the load's, and the second one is an open
    // request.
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_TRUE(files.requests[1].open);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Out(c).GetDelay(), 300 + 7 * c) << c;
    // The loaded file is also downloaded to the device's bank 0; the test waits for CH6's output
    // write and then for the whole batch.
    ASSERT_TRUE(WaitForFrame(
        [](const SimFrame& f)
        { return f.kind == kKindWrite && f.bank == 0 && f.type == kTypeOutput && f.channel == 5; }));
    ASSERT_TRUE(BatchDone());
    // Settles the link after the batch, so the amplifier's image already holds every written byte
    // before it is read.
    SettleLink();
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(DeviceDelay(amp.Image(0), c), 300 + 7 * c) << c;
    EXPECT_EQ(ShownName(), QStringLiteral("evening"));
    // A valid file raises no message box.
    EXPECT_TRUE(boxes.shown.empty());

    // Files that are no preset file: cut short, or with another version tag.
    std::ifstream in(saved, std::ios::binary);
    // Reads the whole saved file as bytes; it must be exactly kPresetFileBytes long to serve as
    // the intact template.
    const std::vector<char> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(good.size(), kPresetFileBytes);
    // 150 bytes shorter than a full preset file.
    std::vector<char> shortened(good.begin(), good.end() - 150);
    std::vector<char> retagged = good;
    // Differs from the good file in this single byte, so refusing it can only come from that byte.
    retagged[1] = 'X';
    const struct
    {
        const char* name;
        const std::vector<char>* bytes;
    } damaged[] = {{"short.dsps", &shortened}, {"tag.dsps", &retagged}};
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.name);
        const fs::path path = Scratch(d.name);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the load reads it.
        std::ofstream(path, std::ios::binary)
            .write(d.bytes->data(), static_cast<std::streamsize>(d.bytes->size()));
        // Delays 50 to 55 differ from the file's 300 to 335, so a load that went through, even
        // partly, would show in the check below.
        for (int c = 0; c < 6; ++c)
            Out(c).SetDelay(50 + c);
        // Sends those edits before the mark, so Writes stays empty unless the refused load itself
        // sends something.
        Quiet();
        // A copy of the whole live image, compared byte by byte with memcmp after the refused
        // load.
        const PresetImage live = g_CurrentPreset;
        boxes.shown.clear();
        MarkFrames();
        files.Answer({QString::fromStdString(path.string())});
        EXPECT_EQ(view->DoLoadPresetFile(), 0);
        // Exactly one box, with this exact text, for either kind of damage.
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("error for file!")});
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Out(c).GetDelay(), 50 + c) << c;
        EXPECT_EQ(std::memcmp(&live, &g_CurrentPreset, sizeof live), 0) << "the live image is untouched";
        SettleLink();
        EXPECT_TRUE(Writes().empty()) << "nothing is sent";
        // The name from the last good load stays on show after a refused one.
        EXPECT_EQ(ShownName(), QStringLiteral("evening"));
    }
}

// A file with values outside their ranges, through the real window and its real message box: the
// question in the user's language with No as the default; No and Esc change nothing and send
// nothing, Yes loads the file and downloads it.
TEST_F(MainViewDialogsTest, AFileWithValuesOutsideAsksAndLoadsOnlyAfterYes)
{
    OpenLive();
    for (int c = 0; c < 6; ++c)
        Out(c).SetDelay(300 + 7 * c);
    SettleLink();
    const fs::path saved = Scratch("evening.dsps");
    // Answered with the extension already given, so no extension is added this time.
    files.Answer({QString::fromStdString(saved.string())});
    ASSERT_EQ(view->DoSavePresetFile(), 1);
    std::ifstream in(saved, std::ios::binary);
    // The file is read into unsigned bytes, so WriteWord can write into it in place before it is
    // written out again.
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(file.size(), kPresetFileBytes);
    // CH2's gain word and CH4's delay beyond what any window sets.
    const auto at = [](int channel, std::size_t field)
    { return kFileTagBytes + offsetof(PresetImage, outputs) + channel * sizeof(OutputRecord) + field; };
    // CH2 (index 1) gets gain word 57761. The question below reports 57761 - 60 = 57701.0 dB, the
    // same 60 offset under which a gain of 48 means -12 dB.
    WriteWord(&file[at(1, offsetof(OutputRecord, gain))], 57761);
    // CH4 gets delay 1200, more than 960, the 20 ms ceiling a typed delay is clamped to. That
    // makes two values outside their ranges, as the question says.
    WriteWord(&file[at(3, offsetof(OutputRecord, delay))], 1200);
    const fs::path outside = Scratch("outside.dsps");
    std::ofstream(outside, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    // The program's own box answers here, as a person does.
    MessageBoxPort::Install(nullptr);
    // One way of answering the box: the name for the trace, the key or click to send, and whether
    // the file should then load.
    struct Answer
    {
        const char* name;
        std::function<void(QMessageBox&)> press;
        bool loads;
    };
    // Enter counts as a refusal: No is the default button, so Return presses No.
    const Answer answers[] = {
        {"No", [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton); },
         false},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Yes", [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); },
         true},
    };
    // The expected question for each language, in the order of g_Language's values 0 and 1.
    const char* const questions[] = {
        "The file holds 2 values outside their ranges, the first: CH2 gain 57701.0dB. Load it as it is?",
        "文件中有 2 个数值超出范围，第一个：CH2 增益 57701.0dB。仍然按原样载入吗？",
    };
    for (int language : {0, 1})
    {
        g_Language = language;
        // ApplyLanguage is needed after changing g_Language, so the view and its boxes use the new
        // language.
        view->ApplyLanguage();
        for (const Answer& answer : answers)
        {
            SCOPED_TRACE(std::string(answer.name) + (language ? " zh" : " en"));
            // Each round resets the model. Yes is the last answer in each language, so without
            // this the out-of-range values it loads would carry into the next language's No round.
            InitData();
            document->GetData().LoadPresetImage(g_CurrentPreset, 0);
            for (int c = 0; c < 6; ++c)
                Out(c).SetDelay(50 + c);
            Quiet();
            const PresetImage live = g_CurrentPreset;
            QString asked;
            bool noIsTheDefault = false;
            // Armed before DoLoadPresetFile, which shows the real box modally and returns only
            // once the handler has answered it.
            WhenModal<QMessageBox>(
                [&](QMessageBox& box)
                {
                    asked = box.text();
                    noIsTheDefault = box.defaultButton() == box.button(QMessageBox::No);
                    answer.press(box);
                });
            MarkFrames();
            files.Answer({QString::fromStdString(outside.string())});
            // Only Yes makes the load report success.
            EXPECT_EQ(view->DoLoadPresetFile(), answer.loads ? 1 : 0);
            EXPECT_EQ(asked.toStdString(), questions[language]);
            EXPECT_TRUE(noIsTheDefault);
            // For every refusal the delays, the live image and the link stay exactly as they were
            // before the file was chosen.
            if (!answer.loads)
            {
                for (int c = 0; c < 6; ++c)
                    EXPECT_EQ(Out(c).GetDelay(), 50 + c) << c;
                EXPECT_EQ(std::memcmp(&live, &g_CurrentPreset, sizeof live), 0)
                    << "the live image is untouched";
                SettleLink();
                EXPECT_TRUE(Writes().empty()) << "nothing is sent";
                continue;
            }
            // The out-of-range values are loaded as they stand, not clamped into range.
            EXPECT_EQ(Out(1).GetGain(), 57761);
            EXPECT_EQ(Out(3).GetDelay(), 1200);
            // The shown name becomes the loaded file's stem.
            EXPECT_EQ(ShownName(), QStringLiteral("outside"));
            ASSERT_TRUE(BatchDone());
            Quiet();
            const SimPresetImage device = amp.Image(0);
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(std::memcmp(device.data() + simimage::OutputOffset(c), &file[at(c, 0)], 296), 0)
                    << "CH" << c + 1 << " holds the file's bytes";
        }
    }
    // Puts the test's box stub back; it recorded no box, because every box in this test went to
    // the real QMessageBox.
    MessageBoxPort::Install(&boxes);
    EXPECT_TRUE(boxes.shown.empty());
}

// After an all-presets file the fields beside the speakers show the channels' own delays, which
// are what the amplifier receives; the listening position's delays go only to the hidden labels.
TEST_F(MainViewDialogsTest, AnAllPresetsFileShowsTheChannelsOwnDelaysBesideTheSpeakers)
{
    OpenLive();
    constexpr int kPosition = 2;
    // Channel delays 200, 209, ... 245 and position delays 700 + 10 * p + c, so position 2 gives
    // 720 to 725, and no channel delay equals any position delay.
    const auto channelDelay = [](int c) { return 200 + 9 * c; };
    const auto positionDelay = [](int p, int c) { return 700 + 10 * p + c; };
    for (int c = 0; c < 6; ++c)
        Out(c).SetDelay(channelDelay(c));
    for (int p = 0; p < kListenPositions; ++p)
        for (int c = 0; c < 6; ++c)
            WriteWord(g_ListenPositions + 12 * p + 2 * c, static_cast<std::uint16_t>(positionDelay(p, c)));
    // Position 2 is the current one, so its delays are the ones the hidden labels should show
    // after the load.
    g_ListenPositions[kListenCurrentByte] = kPosition;
    SettleLink();
    const fs::path path = Scratch("car.sxba");
    // Writes the all-presets file straight from the document rather than through a save dialog.
    ASSERT_TRUE(document->SerializeAllPresets(path, FileMode::Store));

    // Other delays and positions, then the file back through the view's command.
    for (int c = 0; c < 6; ++c)
        Out(c).SetDelay(5 + c);
    // Zeroing the positions and refreshing means that any position delay shown after the load can
    // only have come from the file.
    std::fill(std::begin(g_ListenPositions), std::end(g_ListenPositions), std::uint8_t{0});
    view->RefreshAll();
    SettleLink();
    files.Answer({QString::fromStdString(path.string())});
    ASSERT_EQ(view->DoLoadAllPresetsFile(), 1);
    // As with single preset files, the shown name is the file's stem.
    EXPECT_EQ(ShownName(), QStringLiteral("car"));

    // A field shared by two channels' positions shows the later channel's delay.
    std::map<int, int> fieldDelays;
    for (int c = 0; c < 6; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(Out(c).GetDelay(), channelDelay(c));
        // Channels whose speaker code has no row, or whose row has field 0, sit beside no speaker
        // field and are skipped.
        if (const std::optional<SpeakerPositions::CodeRow> row =
                SpeakerPositions::Row(SpeakerPositions::CodeOf(c));
            row && row->field != 0)
            fieldDelays[row->field] = channelDelay(c);
        auto* label = At<CTransparentStatic>(8960 + c);
        // The channel's hidden label shows position 2's delay for that channel, 720 + c, in the
        // view's delay format.
        EXPECT_EQ(label->text(), CViewServices::FormatDelay(positionDelay(kPosition, c)));
        EXPECT_FALSE(label->isVisible());
    }
    // Without this guard, the loop over fieldDelays below could pass while checking nothing.
    ASSERT_FALSE(fieldDelays.empty()) << "the amplifier's speaker types put no channel beside a speaker";
    for (const auto& [field, delay] : fieldDelays)
        EXPECT_EQ(At<CNumSpin>(SpeakerPositions::SpinOfField(field))->GetPos(), delay) << field;

    ASSERT_TRUE(BatchDone());
    SettleLink();
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(DeviceDelay(amp.Image(0), c), channelDelay(c)) << c;
    EXPECT_TRUE(boxes.shown.empty());
}

// ---- The main menu -----------------------------------------------------------------------------

TEST_F(MainViewDialogsTest, TheMainMenuOpensTheFirmwareSourceVolumeAndAboutDialogs)
{
    OpenLive();
    QAbstractButton* menuButton = At<QAbstractButton>(CKVR6View::kMenuButton);

    // Firmware Update: the firmware dialog among the top-level windows.
    menus.Pick({CKVR6View::ID_FIRMWARE_UPDATE});
    bool firmwareOpen = false;
    WhenModal<CUpgradeDlg>(
        [&](CUpgradeDlg& dialog)
        {
            // The firmware dialog counts as open only if it is both a top-level window and visible
            // when its loop is running.
            firmwareOpen = QApplication::topLevelWidgets().contains(&dialog) && dialog.isVisible();
            static_cast<QDialog&>(dialog).reject();
        });
    // The click shows the main menu; the queued firmware command opens the dialog, and this call
    // returns after the handler rejects it.
    QTest::mouseClick(menuButton, Qt::LeftButton);
    ASSERT_EQ(menus.shown.size(), 1u);
    std::vector<QString> texts;
    for (const MenuEntry& e : menus.shown[0].entries)
        texts.push_back(e.text);
    // The main menu has exactly these four entries, in this order.
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("Firmware Update"), QStringLiteral("Chinese"),
                                           QStringLiteral("SourceVolume"), QStringLiteral("About")}));
    EXPECT_TRUE(firmwareOpen);
    // Closing the dialog without an update leaves no upgrade running.
    EXPECT_EQ(g_UpgradeRunning, 0);

    // SourceVolume: a typed volume reaches the device as the 149 write.
    menus.Pick({CKVR6View::ID_SOURCE_VOLUME_EN});
    bool volumeOpen = false;
    std::optional<SimFrame> volumeWrite;
    WhenModal<CSvolumeDLG>(
        [&](CSvolumeDLG& dialog)
        {
            volumeOpen = true;
            CNumEdit* aux = nullptr;
            // Looks the field up by control id among the dialog's number edits; if several match,
            // the last one wins.
            for (CNumEdit* edit : dialog.findChildren<CNumEdit*>())
                if (ControlId(edit) == 2226)
                    aux = edit;
            EXPECT_NE(aux, nullptr);
            // The edit commits only in the active window, so the dialog is activated and confirmed
            // active before anything is typed.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            if (aux != nullptr)
            {
                MarkFrames();
                aux->setFocus();
                // Selecting the whole text first makes "42" replace the old value instead of being
                // added to it.
                aux->selectAll();
                QTest::keyClicks(aux, QStringLiteral("42"));
                // No Enter is pressed; focus moves to another field of the dialog, and that is
                // what makes the typed value take effect and be sent.
                for (CNumEdit* edit : dialog.findChildren<CNumEdit*>())
                    if (ControlId(edit) == 2596)
                        edit->setFocus();
                volumeWrite = WaitForFrame(
                    [](const SimFrame& f)
                    {
                        // The size check comes first, so payload[1] is read only when it exists.
                        return f.kind == kKindWrite && f.type == kTypeSystem &&
                               f.channel == simwire::kSysSourceVolumes && f.payload.size() > 1 &&
                               f.payload[1] == 42;
                    });
            }
            dialog.reject();
        });
    QTest::mouseClick(menuButton, Qt::LeftButton);
    EXPECT_TRUE(volumeOpen);
    ASSERT_TRUE(volumeWrite.has_value()) << "no 149 write with the volume";
    // The amplifier stores 42 as the second of its source volumes, the same byte the write
    // carried.
    EXPECT_EQ(amp.SourceVolumes()[1], 42);

    // About: the device's version text as read from the amplifier.
    menus.Pick({CKVR6View::ID_ABOUT_DEVICE});
    QString version;
    QString title;
    WhenModal<CAboutSoftDlg>(
        [&](CAboutSoftDlg& about)
        {
            title = about.windowTitle();
            // The version label is found by control id among the dialog's labels.
            for (CFontStatic* label : about.findChildren<CFontStatic*>())
                if (ControlId(label) == CAboutSoftDlg::kDeviceVersion)
                    version = label->text();
            about.close();
        });
    QTest::mouseClick(menuButton, Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("About"));
    ASSERT_FALSE(version.isEmpty());
    // The version shown is the first 16 characters of the amplifier's identity text.
    EXPECT_EQ(version, QString::fromLatin1(SimulatedAmplifier::kIdentity).left(16));
    // One main menu was shown for each of the three clicks.
    EXPECT_EQ(menus.shown.size(), 3u);
}

// ---- Hidden launchers --------------------------------------------------------------------------

TEST_F(MainViewDialogsTest, TheHiddenButtonsOpenTheManagerTheLimiterAndTheQuickSelectPopup)
{
    // Preset 2 gets delays 80 to 85 and the name "Jazz set", which the quick select recalls at the
    // end.
    amp.SetImage(2, DistinctPreset(2, "Jazz set"));
    OpenLive();

    // 8801: the preset manager; a batch while it is open disables only the manager.
    bool managerOpen = false;
    bool disabledDuringBatch = false;
    bool viewEnabledDuringBatch = false;
    bool enabledAfterBatch = false;
    // Armed before the hidden button click that opens the manager modally; the batch runs inside
    // the manager's loop.
    WhenModal<CProgramDlg>(
        [&](CProgramDlg& manager)
        {
            managerOpen = g_ProgramDlg == &manager;
            // Starts a batch from inside the manager's loop; the two states are read right after
            // the call, while the batch is still running.
            view->UploadPreset(1);
            disabledDuringBatch = !manager.isEnabled();
            viewEnabledDuringBatch = view->isEnabled();
            // Waits for the batch inside the handler, so the manager's state after the batch can
            // be read before it is rejected.
            EXPECT_TRUE(BatchDone());
            enabledAfterBatch = manager.isEnabled();
            manager.reject();
        });
    ClickHidden(8801);
    EXPECT_TRUE(managerOpen);
    EXPECT_TRUE(disabledDuringBatch);
    EXPECT_TRUE(viewEnabledDuringBatch);
    EXPECT_TRUE(enabledAfterBatch);
    // Rejecting the manager clears the global that pointed at it.
    EXPECT_EQ(g_ProgramDlg, nullptr);

    // 8802: the limiter dialog on the view's model.
    QString limiterTitle;
    CKTV_Data* limiterData = nullptr;
    WhenModal<CCurSYSDlg>(
        [&](CCurSYSDlg& limiter)
        {
            limiterTitle = limiter.windowTitle();
            // Records which model the limiter dialog got, to compare it with the document's data.
            limiterData = limiter.m_pData;
            limiter.reject();
        });
    ClickHidden(8802);
    EXPECT_EQ(limiterTitle, QStringLiteral("Limiter"));
    EXPECT_EQ(limiterData, &document->GetData());

    // 8805: the quick-select popup; one click on Jazz and its Load recall preset 2.
    ClickHidden(8805);
    ASSERT_TRUE(PumpUntil([this] { return view->m_pSourceChangeDlg != nullptr; }));
    // ClickHidden returned with the popup open, so this popup does not run modally here; the test
    // waits for it by polling instead of using WhenModal.
    auto* popup = qobject_cast<CSourceChangeDlg*>(view->m_pSourceChangeDlg.data());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(PumpUntil([popup] { return popup->isVisible(); }));
    // The button shows "Jazz", while the recall below still puts the full name "Jazz set" into the
    // live image.
    EXPECT_EQ(popup->PresetButton(2)->text(), QStringLiteral("Jazz"));
    ClickHidden(8805);
    // The view keeps one popup: a second click leaves the same object in m_pSourceChangeDlg.
    EXPECT_EQ(view->m_pSourceChangeDlg.data(), popup) << "a second click opens no second popup";
    MarkFrames();
    // The queued command answers the menu that the click on preset button 2 shows.
    menus.Pick({CSourceChangeDlg::kFirstMenuCommand + 3});
    QTest::mouseClick(popup->PresetButton(2), Qt::LeftButton);
    ASSERT_FALSE(menus.shown.empty());
    EXPECT_EQ(menus.shown.back().entries.front().text, QStringLiteral("读取"));
    // 85 is 40 * 2 + 5, preset 2's CH6 delay.
    ASSERT_TRUE(PumpUntil([this] { return Out(5).GetDelay() == 85; }));
    ASSERT_TRUE(BatchDone());
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Out(c).GetDelay(), 40 * 2 + c) << c;
    int requests = 0;
    for (const SimFrame& f : FramesSinceMark())
        if (f.kind == kKindRequest && f.bank == 2 && (f.type == kTypeMusic || f.type == kTypeOutput))
            ++requests;
    // Seven requests to bank 2: the music input and the six outputs, as with the recall from the
    // load dialog.
    EXPECT_EQ(requests, 7);
    EXPECT_EQ(NameOf(g_CurrentPreset.name), "Jazz set") << "the quick select takes the preset's name";
}

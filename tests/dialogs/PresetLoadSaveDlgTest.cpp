// The preset load and save dialogs and the name entry, driven through their real widgets against
// the simulated amplifier.

#include "PresetTestSupport.h"

#include "BitButton.h"
#include "InputSourceNameDlg.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NameField.h"
#include "PostUserMessage.h"
#include "PresetSlots.h"
#include "SourceLoadDlg.h"
#include "SourceSaveDlg.h"
#include "UserMessages.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{
using namespace presettest;

class PresetLoadSaveDlgTest : public PresetTest
{
protected:
    // Each open dialog gets OnDestroy before the base teardown. QPointer becomes null for a dialog
    // that has already been deleted, so only live ones are destroyed. The base class then runs its
    // own cleanup last.
    void TearDown() override
    {
        if (m_Load != nullptr)
            m_Load->OnDestroy();
        if (m_Save != nullptr)
            m_Save->OnDestroy();
        PresetTest::TearDown();
    }

    // Wires the view's load dialog to the view, runs its init and shows it, and keeps it for
    // TearDown. Callers open it after Connect when they want the device's names, or before Connect
    // for the defaults.
    CSourceLoadDlg* OpenLoad(PresetTestView& view)
    {
        m_Load = view.PresetLoadDlg();
        m_Load->SetView(&view);
        m_Load->OnInitDialog();
        m_Load->show();
        return m_Load;
    }
    // The same sequence as OpenLoad, for the save dialog. TearDown also keeps this one for
    // cleanup.
    CSourceSaveDlg* OpenSave(PresetTestView& view)
    {
        m_Save = view.PresetSaveDlg();
        m_Save->SetView(&view);
        m_Save->OnInitDialog();
        m_Save->show();
        return m_Save;
    }

    // The name entry, when it opens, takes `name` and OK; what it showed first is kept.
    void EnterName(const QString& name)
    {
        // The lambda runs against the name entry once it is modal. The tests therefore arm it
        // before the click that opens the entry, because that click blocks until the entry closes.
        WhenModal<CInputSourceNameDlg>(
            [this, name](CInputSourceNameDlg* entry)
            {
                // The prefill is captured before clearing. The tests use it to check that the
                // entry opens with the pressed button's text, for example "Bank 3" when the
                // device's preset 3 has that name.
                prefilled = entry->NameEdit()->text();
                entryTitle = entry->windowTitle();
                // Clearing first makes the typed name replace the prefill instead of being added
                // to it.
                entry->NameEdit()->clear();
                TypeText(entry->NameEdit(), name);
                // This is read back after typing because the box may accept fewer characters than
                // were sent. The name-check test bounds its length by kMaxCharacters.
                typed = entry->NameEdit()->text();
                QTest::mouseClick(entry->OkButton(), Qt::LeftButton);
            });
    }
    void CancelName()
    {
        WhenModal<CInputSourceNameDlg>(
            [](CInputSourceNameDlg* entry)
            {
                // A text is put in the box before Cancel so the cancel test can show that nothing
                // typed reaches the banks or the device.
                entry->NameEdit()->setText(QStringLiteral("never stored"));
                QTest::mouseClick(entry->CancelButton(), Qt::LeftButton);
            });
    }

    static std::vector<std::uint8_t> NameBytes(int preset)
    {
        // Presets are numbered from 1 while g_PresetBanks is indexed from 0, so preset 1 reads
        // g_PresetBanks[0].
        const std::uint8_t* name = g_PresetBanks[preset - 1].name;
        return {name, name + kPresetNameBytes};
    }
    static std::vector<std::uint8_t> FieldOf(const QString& text)
    {
        // The field starts zeroed at kPresetNameBytes. CopyStringToField then writes the GBK bytes
        // of the text, which gives the exact byte layout a stored name is compared against.
        std::vector<std::uint8_t> field(kPresetNameBytes);
        CopyStringToField(field.data(), field.size(), Utf8ToGbk(text.toStdString()));
        return field;
    }

    // After a recall of preset n: the requests of preset n into the live image, and the live
    // image, the model and the view as the amplifier's preset n.
    static void ExpectRecalled(PresetTestView& view, int preset)
    {
        // Each recall must finish with g_ChangeStamp at 1 and exactly one RefreshAll. This is why
        // callers clear view.calls before each click.
        ASSERT_TRUE(view.PumpUntil([&] { return g_ChangeStamp == 1 && view.Count("RefreshAll") == 1; }));
        EXPECT_EQ(BankFrames(view, preset), ExpectedPresetRequests(preset, 0));
        EXPECT_EQ(BlockBytes(g_CurrentPreset), BlockBytes(view.amp.Image(preset)));
        // The device presets made distinct give output c of preset n a delay of 40*n + c. For
        // example, preset 3, output 2 expects 122.
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(view.GetModel()->GetOutData(c)->GetDelay(), 40 * preset + c);
        EXPECT_EQ(view.popupFlags.back(), 1);
    }

    // After a store into preset n: the name frame, the music block and the six output blocks of
    // the live image written as preset n, and the amplifier's preset n holding them.
    static void ExpectStored(PresetTestView& view, int preset, const std::vector<std::uint8_t>& name)
    {
        // The frame on output channel 5 of the preset's bank is the last of the batch. Waiting for
        // it ensures all eight frames have been sent before they are counted.
        ASSERT_TRUE(view.WaitForFrame(
            [&](const SimFrame& f) { return f.bank == preset && f.type == kTypeOutput && f.channel == 5; }));
        // The result is not checked. This only lets the popup close so later tests start from a
        // popup-hide count taken after the store.
        view.PumpUntil([&] { return view.popupHides > 0; });
        const std::vector<SimFrame> frames = BankFrames(view, preset);
        // Eight frames are expected: the name, the music block and one block for each of the six
        // outputs, in that order.
        ASSERT_EQ(frames.size(), 8u);
        EXPECT_EQ(frames[0].kind, kKindWrite);
        EXPECT_EQ(frames[0].type, kTypeSystem);
        EXPECT_EQ(frames[0].channel, kSysPreset);
        // The name frame carries the first 15 name bytes and then a zero. So "Stage 2" is sent as
        // its 7 bytes followed by 9 zeros.
        std::vector<std::uint8_t> sent(name.begin(), name.begin() + 15);
        sent.push_back(0);
        EXPECT_EQ(frames[0].payload, sent);
        EXPECT_EQ(frames[1].type, kTypeMusic);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(frames[static_cast<std::size_t>(2 + c)].channel, c);
        const SimPresetImage device = view.amp.Image(preset);
        EXPECT_EQ(BlockBytes(device), BlockBytes(g_CurrentPreset));
        // After a store, the device's preset has its music-on byte set to 1.
        EXPECT_EQ(device[kMusicOnByte], 1);
        EXPECT_EQ(std::vector<std::uint8_t>(device.begin(), device.begin() + 15),
                  std::vector<std::uint8_t>(name.begin(), name.begin() + 15));
        EXPECT_EQ(view.popupFlags.back(), 1);
    }

    // These three fields are filled by the EnterName lambda while the entry is modal. They are
    // read only after the click that opened the entry returns.
    QString prefilled;
    QString typed;
    QString entryTitle;

private:
    // QPointer is used so that TearDown does not touch a dialog that has already been deleted.
    QPointer<CSourceLoadDlg> m_Load;
    QPointer<CSourceSaveDlg> m_Save;
};

TEST_F(PresetLoadSaveDlgTest, OpeningShowsTheDefaultsWithoutALinkAndTheDevicesNamesWithIt)
{
    // Each language runs with its own view, so the titles, backgrounds, button bitmaps and default
    // names are checked in both.
    for (int language : {0, 1})
    {
        SCOPED_TRACE(language);
        PresetTestView view;
        g_Language = language;
        MakeDevicePresetsDistinct(view.amp);
        // A name of only spaces counts as blank, so button 5 is expected to show its default, such
        // as "Source5".
        view.amp.SetImage(5, DistinctPreset(5, "   "));
        // Names travel as GBK bytes.
        view.amp.SetImage(3, DistinctPreset(3, Utf8ToGbk("现场 3")));
        // Fourteen bytes, of which the device's reply carries thirteen: half of the last character.
        view.amp.SetImage(2, DistinctPreset(2, Utf8ToGbk("流行音乐现场版")));
        // The default button text is this prefix followed by the slot number, such as "Source3" or
        // "音效3".
        const QString prefix = language ? QStringLiteral("音效") : QStringLiteral("Source");

        // Not connected: the defaults, whatever the banks hold.
        std::memcpy(g_PresetBanks[0].name, "Kept", 5);
        // These dialogs are opened before Connect, so the name copied into bank 1 must not appear
        // on a button.
        CSourceLoadDlg* load = OpenLoad(view);
        CSourceSaveDlg* save = OpenSave(view);
        // While open, each dialog is registered in its global pointer. OnDestroy at the end of the
        // pass clears it again.
        EXPECT_EQ(g_PresetLoadDlg, load);
        EXPECT_EQ(g_PresetSaveDlg, save);
        EXPECT_EQ(load->windowTitle(), language ? QStringLiteral("音效调用") : QStringLiteral("Source Load"));
        EXPECT_EQ(save->windowTitle(), language ? QStringLiteral("音效保存") : QStringLiteral("Source Save"));
        EXPECT_EQ(load->Background(), language ? 457 : 458);
        EXPECT_EQ(save->Background(), language ? 480 : 481);
        EXPECT_EQ(load->size(), QSize(500, 228));
        EXPECT_EQ(save->OnePresetCheck()->GetCheck(), 1);
        EXPECT_EQ(save->AllPresetsCheck()->GetCheck(), 0);
        EXPECT_EQ(load->LoadFileButton()->CurrentBitmapId(), language ? 475 : 478);
        EXPECT_EQ(save->SaveFileButton()->CurrentBitmapId(), language ? 483 : 486);
        for (int n = 1; n <= 6; ++n)
        {
            EXPECT_EQ(load->PresetButton(n)->text(), prefix + QString::number(n));
            EXPECT_EQ(save->PresetButton(n)->text(), prefix + QString::number(n));
            // Load buttons use control ids 2419 to 2424 and save buttons use 2401 to 2406, so slot
            // 3 is 2421 on the load dialog and 2403 on the save dialog.
            EXPECT_EQ(ControlId(load->PresetButton(n)), 2418 + n);
            EXPECT_EQ(ControlId(save->PresetButton(n)), 2400 + n);
            EXPECT_EQ(load->PresetButton(n)->CurrentBitmapId(), 463);
            EXPECT_EQ(load->PresetButton(n)->CurrentTextColor(), QColor(255, 255, 255));
        }

        // Connected: the device's names; a blank one shows its default.
        ASSERT_TRUE(view.Connect());
        // Init runs again after connecting so both dialogs reread the names the device sent.
        load->OnInitDialog();
        save->OnInitDialog();
        for (int n = 1; n <= 6; ++n)
        {
            // Untouched presets carry the names "Bank n" set up by MakeDevicePresetsDistinct.
            // Preset 2 loses its seventh character because only thirteen of its fourteen bytes
            // arrive.
            const QString expected = n == 5   ? prefix + QStringLiteral("5")
                                     : n == 3 ? QStringLiteral("现场 3")
                                     : n == 2 ? QStringLiteral("流行音乐现场")
                                              : QStringLiteral("Bank %1").arg(n);
            EXPECT_EQ(load->PresetButton(n)->text(), expected);
            EXPECT_EQ(save->PresetButton(n)->text(), expected);
        }
        load->OnDestroy();
        save->OnDestroy();
        EXPECT_EQ(g_PresetLoadDlg, nullptr);
        EXPECT_EQ(g_PresetSaveDlg, nullptr);
    }
}

TEST_F(PresetLoadSaveDlgTest, TheLoadDialogRecallsEachDevicePreset)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    CSourceLoadDlg* load = OpenLoad(view);
    // The live name is captured once, before any recall, and is compared after each of the six
    // recalls.
    const std::vector<std::uint8_t> liveName(g_CurrentPreset.name, g_CurrentPreset.name + kPresetNameBytes);
    for (int n = 1; n <= 6; ++n)
    {
        SCOPED_TRACE(n);
        // Each pass starts with a fresh frame mark and an empty call log. Without this, the
        // RefreshAll count in ExpectRecalled would add up across passes.
        view.MarkFrames();
        view.calls.clear();
        QTest::mouseClick(load->PresetButton(n), Qt::LeftButton);
        ExpectRecalled(view, n);
        EXPECT_EQ(std::vector<std::uint8_t>(g_CurrentPreset.name, g_CurrentPreset.name + kPresetNameBytes),
                  liveName)
            << "a recall from the load dialog keeps the live name";
    }
}

TEST_F(PresetLoadSaveDlgTest, TheSlotMenuLoadsFromEitherDialogAndDoesNothingWhileTheDeviceIsNotRead)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ScriptedMenus menus;

    // Not connected: a click does nothing; the menu's Load reports the failure.
    CSourceLoadDlg* load = OpenLoad(view);
    // Without a connection a left click does nothing, so no popup flag is recorded.
    QTest::mouseClick(load->PresetButton(2), Qt::LeftButton);
    EXPECT_TRUE(view.popupFlags.empty());
    // Pick queues the answer the next menu returns. Here it is Load, so the right click goes to
    // the load path.
    menus.Pick({PresetSlots::kMenuLoad});
    QTest::mouseClick(load->PresetButton(2), Qt::RightButton);
    // The slot menu opens only when the event loop runs, as the test of closed dialogs shows with
    // its posted message. The pump therefore waits for the menu to appear.
    view.PumpUntil([&] { return !menus.shown.empty(); });
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    // With no connection, the menu's Load reports the failure and sends nothing to the amplifier.
    EXPECT_EQ(view.amp.ReceivedFrameCount(), 0u);
    load->OnDestroy();

    ASSERT_TRUE(view.Connect());
    CSourceSaveDlg* save = OpenSave(view);
    view.MarkFrames();
    menus.Pick({PresetSlots::kMenuLoad});
    QTest::mouseClick(save->PresetButton(4), Qt::RightButton);
    // The save dialog's Load menu item recalls preset 4 just as a left click on the load dialog
    // would.
    ExpectRecalled(view, 4);
    // The dialog remembers which slot its menu was opened on.
    EXPECT_EQ(save->MenuPreset(), 4);
    // Two menus have been shown so far: the one from the load dialog before connecting and the one
    // from the save dialog.
    ASSERT_EQ(menus.shown.size(), 2u);
    // Both dialogs' menus open centred on the pointer across, their tops at it.
    for (const ScriptedMenus::Shown& menu : menus.shown)
    {
        EXPECT_EQ(menu.align, MenuAlign::Centre);
        EXPECT_EQ(menu.position, QCursor::pos());
    }
    // The entries are checked on the English menu. Load carries command 3001, and the three texts
    // come in Load, Save, Delete order.
    const std::vector<MenuEntry>& entries = menus.shown.back().entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].command, 3001);
    EXPECT_EQ(entries[0].text, QStringLiteral("Load"));
    EXPECT_EQ(entries[1].text, QStringLiteral("Save"));
    EXPECT_EQ(entries[2].text, QStringLiteral("Delete"));

    // The language is applied when OnInitDialog runs, so init is called again after the switch.
    g_Language = 1;
    save->OnInitDialog();
    menus.Pick({0});
    QTest::mouseClick(save->PresetButton(1), Qt::RightButton);
    // Only the Chinese texts of the third menu are checked here.
    view.PumpUntil([&] { return menus.shown.size() == 3; });
    EXPECT_EQ(menus.shown.back().entries[0].text, QStringLiteral("读取"));
    EXPECT_EQ(menus.shown.back().entries[1].text, QStringLiteral("保存"));
    EXPECT_EQ(menus.shown.back().entries[2].text, QStringLiteral("删除"));
}

TEST_F(PresetLoadSaveDlgTest, ASlotMenuPostedAfterTheDialogClosedIsIgnored)
{
    PresetTestView view;
    ScriptedMenus menus;
    CSourceLoadDlg* load = OpenLoad(view);
    CSourceSaveDlg* save = OpenSave(view);
    // These messages sit in the queue while both dialogs are destroyed. The processEvents call
    // below then delivers them to closed dialogs.
    PostUserMessage(load, UM_PRESET_SLOT_MENU, 2, 0);
    PostUserMessage(save, UM_PRESET_SLOT_MENU, 3, 0);
    load->OnDestroy();
    save->OnDestroy();
    QCoreApplication::processEvents();
    EXPECT_TRUE(menus.shown.empty());
    // The ignored messages leave the remembered menu slot at 0 and open no menu.
    EXPECT_EQ(load->MenuPreset(), 0);
    EXPECT_EQ(save->MenuPreset(), 0);
}

TEST_F(PresetLoadSaveDlgTest, TheSaveDialogNamesAndStoresEachPreset)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    CSourceSaveDlg* save = OpenSave(view);
    for (int n = 1; n <= 6; ++n)
    {
        SCOPED_TRACE(n);
        // An edit of the live settings that the store must carry.
        view.GetModel()->GetOutData(n - 1)->SetDelay(500 + n);
        const QString name = QStringLiteral("Stage %1").arg(n);
        // The entry is armed before the click. The click opens it modally, and the lambda types
        // the name and presses OK.
        EnterName(name);
        view.MarkFrames();
        view.popupHides = 0;
        view.calls.clear();
        QTest::mouseClick(save->PresetButton(n), Qt::LeftButton);
        // On a connected device without distinct names, the buttons show "Preset n", and the entry
        // starts from that text.
        EXPECT_EQ(prefilled, QStringLiteral("Preset %1").arg(n)) << "the entry opens with the button's text";
        EXPECT_EQ(entryTitle, QStringLiteral("请输入音效名"));
        EXPECT_EQ(NameBytes(n), FieldOf(name));
        // The name is written to the live preset as well as to the bank.
        EXPECT_EQ(std::vector<std::uint8_t>(g_CurrentPreset.name, g_CurrentPreset.name + 16), FieldOf(name));
        EXPECT_EQ(view.presetName, name);
        EXPECT_EQ(save->PresetButton(n)->text(), name);
        ExpectStored(view, n, FieldOf(name));
        const SimPresetImage device = view.amp.Image(n);
        // The delay is read back little-endian from output n-1's block. For n = 2, 502 is the
        // bytes 246 and 1, and 246 | (1 << 8) = 502.
        const std::size_t delay = simimage::OutputOffset(n - 1) + 252;
        EXPECT_EQ(device[delay] | (device[delay + 1] << 8), 500 + n);
    }
}

TEST_F(PresetLoadSaveDlgTest, NamesAreCheckedAndCutOnACharacterBoundaryInBothLanguages)
{
    struct Case
    {
        int language;
        QString typed;
        // In these cases an empty stored value means the name must be refused.
        QString stored; // empty: refused
        const char* message;
    };
    // GBK uses two bytes for each Chinese character. "AB" plus six characters is 14 bytes, and a
    // seventh would make 16, so the cut falls before it.
    const Case cases[] = {
        {0, QString(), QString(), "The name can not be all spaces!"},
        {1, QString(), QString(), "组名不能全为空格!"},
        {0, QStringLiteral("    "), QString(), "The name can not be all spaces!"},
        {1, QStringLiteral("  "), QString(), "组名不能全为空格!"},
        {0, QStringLiteral("Fifteen chars!!"), QStringLiteral("Fifteen chars!!"), nullptr},
        {0, QStringLiteral("Sixteen chars!!!"), QStringLiteral("Sixteen chars!!"), nullptr},
        {0, QStringLiteral(" padded "), QStringLiteral(" padded "), nullptr},
        // Two bytes a character: seven fit in the 15 bytes of the field.
        {1, QStringLiteral("流行音乐现场版本八"), QStringLiteral("流行音乐现场版"), nullptr},
        {1, QStringLiteral("A流行音乐现场版本"), QStringLiteral("A流行音乐现场版"), nullptr},
        {0, QStringLiteral("AB流行音乐现场版本"), QStringLiteral("AB流行音乐现场"), nullptr},
    };
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    ScriptedMessageBoxes boxes;
    CSourceSaveDlg* save = OpenSave(view);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        g_Language = c.language;
        // Init runs again on each pass so the refusal message comes in the case's language.
        save->OnInitDialog();
        // The bank bytes and button text are captured before the click so a refused name can be
        // shown to change neither.
        const std::vector<std::uint8_t> before = NameBytes(2);
        const QString shown = save->PresetButton(2)->text();
        EnterName(c.typed);
        view.MarkFrames();
        view.popupHides = 0;
        const std::size_t boxesBefore = boxes.shown.size();
        QTest::mouseClick(save->PresetButton(2), Qt::LeftButton);
        EXPECT_EQ(prefilled, shown);
        EXPECT_LE(typed.size(), CInputSourceNameDlg::kMaxCharacters);
        if (c.message != nullptr)
        {
            ASSERT_EQ(boxes.shown.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.shown.back().text.toStdString(), c.message);
            EXPECT_EQ(NameBytes(2), before);
            EXPECT_EQ(save->PresetButton(2)->text(), shown);
            // A position command is sent as a marker. Once its frame has arrived, any store to
            // bank 2 would already have been seen before it.
            view.SendCommand(kSysPosition, 0);
            ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.channel == kSysPosition; }));
            EXPECT_TRUE(BankFrames(view, 2).empty()) << "nothing is sent";
            continue;
        }
        EXPECT_EQ(boxes.shown.size(), boxesBefore);
        EXPECT_EQ(NameBytes(2), FieldOf(c.stored));
        const std::vector<std::uint8_t> field = NameBytes(2);
        // strnlen stops at the first zero byte or at the field size, so a full field without a
        // terminator is still read within bounds.
        const std::string gbk(reinterpret_cast<const char*>(field.data()),
                              strnlen(reinterpret_cast<const char*>(field.data()), field.size()));
        EXPECT_EQ(QString::fromStdString(GbkToUtf8(gbk)), c.stored)
            << "the field holds whole characters only";
        // The field keeps the spaces around " padded ", but the button shows the trimmed text,
        // "padded".
        EXPECT_EQ(save->PresetButton(2)->text(), c.stored.trimmed());
        ExpectStored(view, 2, FieldOf(c.stored));
    }
}

// The name entry holds no more than the name field stores, typed or pasted, in either script: what
// the box shows when OK is pressed is the name stored, shown and sent.
TEST_F(PresetLoadSaveDlgTest, TheNameEntryTakesNoMoreThanTheNameFieldHolds)
{
    // There are three ways of entering text: typing, pasting, and typing at the front of a box
    // that is already full.
    enum class Entry
    {
        Typed,
        Pasted,
        TypedAtTheStartOfAFullBox,
    };
    struct Case
    {
        int language;
        Entry entry;
        QString text;
        QString shown;
    };
    const QString fifteen = QStringLiteral("Fifteen chars!!");
    const QString sevenChinese = QStringLiteral("流行音乐现场版");
    // Mixed text is also cut on bytes. "流行ABC" is 7 bytes, 音乐现场 brings it to 15, and 版 would make
    // 17, so it is dropped.
    const Case cases[] = {
        {0, Entry::Typed, fifteen + QStringLiteral("?"), fifteen},
        {1, Entry::Typed, sevenChinese + QStringLiteral("本八九"), sevenChinese},
        // One letter and seven characters are the 15 bytes; two and seven are one byte too many.
        {1, Entry::Typed, QStringLiteral("A") + sevenChinese + QStringLiteral("本"),
         QStringLiteral("A") + sevenChinese},
        {0, Entry::Typed, QStringLiteral("AB") + sevenChinese, QStringLiteral("AB流行音乐现场")},
        {1, Entry::Typed, QStringLiteral("流行ABC音乐现场版"), QStringLiteral("流行ABC音乐现场")},
        {0, Entry::Pasted, QStringLiteral("A name far longer than fifteen"),
         QStringLiteral("A name far long")},
        {1, Entry::Pasted, sevenChinese + QStringLiteral("本八九"), sevenChinese},
        {0, Entry::Pasted, QStringLiteral("AB") + sevenChinese, QStringLiteral("AB流行音乐现场")},
        {1, Entry::TypedAtTheStartOfAFullBox, sevenChinese + QStringLiteral("Z"),
         sevenChinese + QStringLiteral("Z")},
        {0, Entry::TypedAtTheStartOfAFullBox, fifteen, fifteen},
    };
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    CSourceSaveDlg* save = OpenSave(view);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        g_Language = c.language;
        save->OnInitDialog();
        QString shown;
        WhenModal<CInputSourceNameDlg>(
            [&](CInputSourceNameDlg* entry)
            {
                QLineEdit* box = entry->NameEdit();
                box->clear();
                if (c.entry == Entry::Pasted)
                {
                    // The paste goes through the system clipboard and Ctrl+V, so the limit is
                    // checked on pasted text as well as on typed text.
                    QGuiApplication::clipboard()->setText(c.text);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                }
                else
                {
                    TypeText(box, c.text);
                }
                if (c.entry == Entry::TypedAtTheStartOfAFullBox)
                {
                    // The box is already full here, so inserting at the start must be refused and
                    // leave the text unchanged, as the expected values show.
                    QTest::keyClick(box, Qt::Key_Home);
                    TypeText(box, QStringLiteral("中x"));
                }
                // The text the box shows at the moment of OK is what must end up stored, shown on
                // the button and sent.
                shown = box->text();
                QTest::mouseClick(entry->OkButton(), Qt::LeftButton);
            });
        view.MarkFrames();
        view.popupHides = 0;
        QTest::mouseClick(save->PresetButton(2), Qt::LeftButton);
        EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
        // The stored bank bytes, decoded from GBK, must equal the shown text exactly, with no half
        // character left at the end.
        EXPECT_EQ(GbkToUtf8(BytesToString(g_PresetBanks[1].name, kPresetNameBytes)), shown.toStdString())
            << "the name stored is the name shown";
        EXPECT_EQ(save->PresetButton(2)->text().toStdString(), shown.toStdString());
        ExpectStored(view, 2, FieldOf(shown));
    }
}

TEST_F(PresetLoadSaveDlgTest, CancellingTheNameEntryStoresNothing)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    CSourceSaveDlg* save = OpenSave(view);
    // A snapshot of the live image and banks is taken before the cancelled entry, so any write at
    // all would show up in the comparison.
    const ImageSnapshot before = ImageSnapshot::Take();
    CancelName();
    view.MarkFrames();
    QTest::mouseClick(save->PresetButton(3), Qt::LeftButton);
    EXPECT_EQ(ImageSnapshot::Take(), before);
    // No popup and no name display show that a cancelled entry does not start a store.
    EXPECT_TRUE(view.popupFlags.empty());
    EXPECT_EQ(view.Count("ShowPresetName"), 0);
}

TEST_F(PresetLoadSaveDlgTest, TheLoadDialogsSaveItemRenamesAndStoresThePresetOfItsMenu)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    ScriptedMenus menus;
    CSourceLoadDlg* load = OpenLoad(view);
    menus.Pick({PresetSlots::kMenuSave});
    EnterName(QStringLiteral("Renamed"));
    view.MarkFrames();
    QTest::mouseClick(load->PresetButton(3), Qt::RightButton);
    ASSERT_TRUE(view.PumpUntil([&] { return !menus.shown.empty() && !view.popupFlags.empty(); }));
    // The Save item prefills the entry with the menu slot's current name, which the distinct
    // device presets set to "Bank 3".
    EXPECT_EQ(prefilled, QStringLiteral("Bank 3"));
    EXPECT_EQ(NameBytes(3), FieldOf(QStringLiteral("Renamed")));
    EXPECT_EQ(load->PresetButton(3)->text(), QStringLiteral("Renamed"));
    EXPECT_EQ(view.presetName, QStringLiteral("Renamed"));
    ExpectStored(view, 3, FieldOf(QStringLiteral("Renamed")));
}

TEST_F(PresetLoadSaveDlgTest, DeleteSendsOnlyTheEmptyNameAndCancelOrAnUnreadDeviceKeepsIt)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    ScriptedMenus menus;
    ScriptedMessageBoxes boxes;
    CSourceLoadDlg* load = OpenLoad(view);

    // Cancelled.
    boxes.Answer({MessageBoxPort::IdCancel});
    menus.Pick({PresetSlots::kMenuDelete});
    QTest::mouseClick(load->PresetButton(2), Qt::RightButton);
    ASSERT_TRUE(view.PumpUntil([&] { return boxes.shown.size() == 1; }));
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Are you delete this Source Data?"));
    EXPECT_EQ(boxes.shown.back().buttons, MessageBoxPort::OkCancel);
    // After Cancel, slot 2 keeps its name on the button.
    EXPECT_EQ(load->PresetButton(2)->text(), QStringLiteral("Bank 2"));

    // Confirmed: only the name frame, with 15 zero bytes and a NUL, and no popup.
    view.MarkFrames();
    menus.Pick({PresetSlots::kMenuDelete});
    QTest::mouseClick(load->PresetButton(2), Qt::RightButton);
    // This waits for the name frame of bank 2, which is the only frame a confirmed delete sends.
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.bank == 2 && f.channel == kSysPreset; }));
    EXPECT_EQ(NameBytes(2), std::vector<std::uint8_t>(16, 0));
    // An empty name makes the button fall back to its default text, "Source2".
    EXPECT_EQ(load->PresetButton(2)->text(), QStringLiteral("Source2"));
    // The position marker ensures that any further bank-2 frame would already have arrived before
    // the frame count is taken.
    view.SendCommand(kSysPosition, 0);
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.channel == kSysPosition; }));
    const std::vector<SimFrame> frames = BankFrames(view, 2);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, std::vector<std::uint8_t>(16, 0));
    EXPECT_TRUE(view.popupFlags.empty());
    EXPECT_EQ(view.amp.Image(2)[0], 0);
    // Only the name is cleared. The parameter blocks stay as they were when preset 2 was made
    // distinct.
    EXPECT_EQ(BlockBytes(view.amp.Image(2)), BlockBytes(DistinctPreset(2, ""))) << "the parameters stay";

    // While the device's settings are not in, a confirmed delete does nothing.
    g_ChangeStamp = 0;
    g_Language = 1;
    load->OnInitDialog();
    menus.Pick({PresetSlots::kMenuDelete});
    QTest::mouseClick(load->PresetButton(4), Qt::RightButton);
    // This is the third box shown: the first was cancelled, the second confirmed, and this one
    // asks in Chinese.
    ASSERT_TRUE(view.PumpUntil([&] { return boxes.shown.size() == 3; }));
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("是否删除本组音效数据?"));
    // Preset 4 still begins with the 'B' of "Bank 4", so nothing was cleared.
    EXPECT_EQ(NameBytes(4)[0], 'B');
    EXPECT_EQ(load->MenuPreset(), 4);
}

TEST_F(PresetLoadSaveDlgTest, TheLoadDialogLoadsFilesByTheirExactTypeAndSendsThem)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    PresetImage one{};
    const SimPresetImage source = DistinctPreset(2, "File one");
    std::memcpy(&one, source.data(), sizeof one);
    WriteBytes(folder / "one.dsps", PresetFileBytes(one));
    WriteBytes(folder / "upper.DSPS", PresetFileBytes(one));
    WriteBytes(folder / "nodot", PresetFileBytes(one));
    std::vector<std::uint8_t> bad = PresetFileBytes(one);
    // Changing one byte of an otherwise valid file makes it fail the file check.
    bad[5] = 'x';
    WriteBytes(folder / "bad.dsps", bad);
    // An empty all-presets file is used to get the read error of that file type.
    WriteBytes(folder / "bad.dspa", {});
    ScriptedFileDialogs files;
    ScriptedMessageBoxes boxes;
    CSourceLoadDlg* load = OpenLoad(view);

    // A one-preset file: loaded, shown and sent as the current settings.
    files.Answer({Path("one.dsps")});
    view.MarkFrames();
    QTest::mouseClick(load->LoadFileButton(), Qt::LeftButton);
    const FileDialogPort::Request& asked = files.requests.back();
    EXPECT_TRUE(asked.open);
    EXPECT_TRUE(asked.filter.contains(QStringLiteral("*.dsps")) &&
                asked.filter.contains(QStringLiteral("*.dspa")));
    // The open dialog is asked with an empty initial path and a filter that lists both file types.
    EXPECT_TRUE(asked.initialPath.isEmpty());
    EXPECT_EQ(load->PathEdit()->text(), Path("one.dsps"));
    EXPECT_EQ(Bytes(g_CurrentPreset), Bytes(one));
    // The name shown is the file name without its extension.
    EXPECT_EQ(view.presetName, QStringLiteral("one"));
    ASSERT_TRUE(view.PumpUntil([&] { return view.popupHides > 0; }));
    EXPECT_EQ(NonPollFrames(view).size(), 20u);
    // The loaded preset becomes the live settings, which are sent to the device's preset 0.
    EXPECT_EQ(BlockBytes(view.amp.Image(0)), BlockBytes(one));

    // Another type, or one in capitals, loads nothing and says nothing.
    for (const char* name : {"upper.DSPS", "nodot"})
    {
        SCOPED_TRACE(name);
        const ImageSnapshot before = ImageSnapshot::Take();
        view.calls.clear();
        files.Answer({Path(name)});
        QTest::mouseClick(load->LoadFileButton(), Qt::LeftButton);
        EXPECT_EQ(load->PathEdit()->text(), Path(name));
        EXPECT_EQ(ImageSnapshot::Take(), before);
        EXPECT_TRUE(view.calls.empty());
        EXPECT_TRUE(boxes.shown.empty());
    }

    // Bad files: their messages, in the message language.
    const ImageSnapshot before = ImageSnapshot::Take();
    g_MsgLanguage = 1;
    // Both paths are queued, and each of the two clicks uses one. The message language is switched
    // between the clicks, so each error comes in a different language.
    files.Answer({Path("bad.dsps"), Path("bad.dspa")});
    QTest::mouseClick(load->LoadFileButton(), Qt::LeftButton);
    g_MsgLanguage = 0;
    QTest::mouseClick(load->LoadFileButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), (std::vector<QString>{QStringLiteral("文件错误!"),
                                                   QStringLiteral("Read all MusicFile Error")}));
    // The error box is parented to the load dialog.
    EXPECT_EQ(boxes.shown.back().parent, load);
    EXPECT_EQ(ImageSnapshot::Take(), before);
}

TEST_F(PresetLoadSaveDlgTest, AnAllPresetsFileIsSentWholeAndTheButtonsKeepTheirTextsTillTheNextOpening)
{
    PresetTestView view;
    ASSERT_TRUE(view.Connect());
    // The all-presets file is built from the tag, 32 system bytes, presets 1 to 20, the live
    // preset and 50 position bytes.
    std::vector<std::uint8_t> file = Tag();
    file.insert(file.end(), g_SystemBlock, g_SystemBlock + 32);
    for (int n = 1; n <= 20; ++n)
        for (std::uint8_t b : DistinctPreset(n, "Club " + std::to_string(n)))
            file.push_back(b);
    for (std::uint8_t b : DistinctPreset(0, "Live"))
        file.push_back(b);
    std::vector<std::uint8_t> positions(50, 0);
    // This sets byte 48 of the 50 position bytes. After loading, the current listening position is
    // expected to be 3.
    positions[48] = 9;
    file.insert(file.end(), positions.begin(), positions.end());
    WriteBytes(folder / "clubs.dspa", file);

    ScriptedFileDialogs files;
    CSourceLoadDlg* load = OpenLoad(view);
    files.Answer({Path("clubs.dspa")});
    view.MarkFrames();
    QTest::mouseClick(load->LoadFileButton(), Qt::LeftButton);
    EXPECT_EQ(g_ListenPositions[kListenCurrentByte], 3);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"SelectListeningPosition(0,0)", "RefreshAll", "ShowPresetName"}));
    EXPECT_EQ(view.presetName, QStringLiteral("clubs"));
    // Until the next init, the buttons keep the text they had before the file was loaded.
    EXPECT_EQ(load->PresetButton(1)->text(), QStringLiteral("Preset 1"));
    // The batch ends with bank 6, channel 5. Waiting for that frame makes the check of presets 1
    // to 6 below see the whole transfer.
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.bank == 6 && f.channel == 5; }));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(BlockBytes(view.amp.Image(n)), BlockBytes(DistinctPreset(n, ""))) << n;
    load->OnInitDialog();
    EXPECT_EQ(load->PresetButton(1)->text(), QStringLiteral("Club 1"));
}

TEST_F(PresetLoadSaveDlgTest, TheSaveDialogSavesOnePresetOrReadsAndSavesAll)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ScriptedFileDialogs files;
    CSourceSaveDlg* save = OpenSave(view);

    // The check marks: a click on the unchecked one swaps them, on the checked one changes nothing.
    QTest::mouseClick(save->OnePresetCheck(), Qt::LeftButton);
    EXPECT_EQ(save->OnePresetCheck()->GetCheck(), 1);
    QTest::mouseClick(save->AllPresetsCheck(), Qt::LeftButton);
    EXPECT_EQ(save->AllPresetsCheck()->GetCheck(), 1);
    EXPECT_EQ(save->OnePresetCheck()->GetCheck(), 0);
    QTest::mouseClick(save->AllPresetsCheck(), Qt::LeftButton);
    EXPECT_EQ(save->AllPresetsCheck()->GetCheck(), 1);

    // All presets without a device: the failure, and no file is asked for.
    QTest::mouseClick(save->SaveFileButton(), Qt::LeftButton);
    EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
    EXPECT_TRUE(files.requests.empty());

    // One preset works without a device.
    QTest::mouseClick(save->OnePresetCheck(), Qt::LeftButton);
    EXPECT_EQ(save->AllPresetsCheck()->GetCheck(), 0);
    // "single" gets the .dsps extension added. "upper.DSPS" is written as given and gives the
    // shown name "upper".
    files.Answer({Path("single"), Path("upper.DSPS")});
    QTest::mouseClick(save->SaveFileButton(), Qt::LeftButton);
    QTest::mouseClick(save->SaveFileButton(), Qt::LeftButton);
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_FALSE(files.requests[0].open);
    EXPECT_TRUE(files.requests[0].confirmOverwrite);
    EXPECT_TRUE(files.requests[0].initialPath.isEmpty());
    EXPECT_TRUE(files.requests[0].filter.contains(QStringLiteral("*.dsps")));
    // A one-preset file is written from the live preset and needs no connection.
    EXPECT_EQ(ReadBytes(folder / "single.dsps"), PresetFileBytes(g_CurrentPreset));
    EXPECT_EQ(ReadBytes(folder / "upper.DSPS").size(), kPresetFileBytes);
    EXPECT_EQ(view.presetName, QStringLiteral("upper"));

    // All presets with a device: the 42 requests, then the file.
    ASSERT_TRUE(view.Connect());
    QTest::mouseClick(save->AllPresetsCheck(), Qt::LeftButton);
    files.Answer({Path("every")});
    view.MarkFrames();
    QTest::mouseClick(save->SaveFileButton(), Qt::LeftButton);
    EXPECT_TRUE(files.requests.back().filter.contains(QStringLiteral("*.dspa")));
    // The path and title of the all-presets file are kept in globals while the device's presets
    // are being read.
    EXPECT_EQ(g_AllPresetsPath, (folder / "every.dspa").string());
    EXPECT_EQ(g_AllPresetsTitle, "every");
    EXPECT_EQ(view.popupFlags, std::vector<int>{1});
    // The file appears only after all the requests have been answered, so the test polls for it.
    ASSERT_TRUE(view.PumpUntil([&] { return fs::exists(folder / "every.dspa"); }));
    std::vector<SimFrame> expected;
    for (int n = 1; n <= 6; ++n)
        for (const SimFrame& f : ExpectedPresetRequests(n, kBankData))
            expected.push_back(f);
    EXPECT_EQ(NonPollFrames(view), expected);
    const std::vector<std::uint8_t> written = ReadBytes(folder / "every.dspa");
    ASSERT_EQ(written.size(), kAllPresetsFileBytes);
    for (int n = 1; n <= 6; ++n)
    {
        SimPresetImage device = view.amp.Image(n);
        // The file holds each preset with its music-on byte set to 1, so the expected image is
        // changed to match.
        device[kMusicOnByte] = 1;
        // Preset n sits at 48 + (n-1) * 2232 in the written file. For example, preset 3 is at
        // 4512.
        const std::size_t at = 48 + static_cast<std::size_t>(n - 1) * 2232;
        EXPECT_EQ(BlockBytes(written.data() + at), BlockBytes(device)) << n;
    }
    EXPECT_EQ(view.presetName, QStringLiteral("every"));
}

TEST_F(PresetLoadSaveDlgTest, ADisconnectInTheMiddleOfABatchHidesThePopupAndLeavesTheDialogsUsable)
{
    struct Case
    {
        const char* what;
        bool store;
    };
    // Each case gets a new view and new dialogs, and both dialogs are destroyed at the end of the
    // pass.
    for (const Case c : {Case{"recall", false}, Case{"store", true}})
    {
        SCOPED_TRACE(c.what);
        PresetTestView view;
        ASSERT_TRUE(view.Connect());
        CSourceLoadDlg* load = OpenLoad(view);
        CSourceSaveDlg* save = OpenSave(view);
        // The amplifier goes silent at output block 2 of the batch, so the transfer stops partway
        // through.
        view.amp.InjectFaultAt(SimFault::Silent, kTypeOutput, 2);
        if (c.store)
        {
            EnterName(QStringLiteral("Half"));
            QTest::mouseClick(save->PresetButton(1), Qt::LeftButton);
        }
        else
        {
            QTest::mouseClick(load->PresetButton(1), Qt::LeftButton);
        }
        ASSERT_EQ(view.popupFlags, std::vector<int>{1});
        ASSERT_TRUE(view.PumpUntil([&] { return view.m_bConnected == 0; }));
        // One more pump lets the popup's hide run after the disconnect has been seen.
        view.Pump();
        EXPECT_GE(view.popupHides, 1);
        EXPECT_EQ(view.Count("ShowConnectFailure"), 1);
        // The transfer flag is cleared and both dialogs stay enabled, so they can be used again
        // after reconnecting.
        EXPECT_EQ(g_TransferActive.load(), 0);
        EXPECT_TRUE(load->isEnabled());
        EXPECT_TRUE(save->isEnabled());
        load->OnDestroy();
        save->OnDestroy();
    }
}

TEST_F(PresetLoadSaveDlgTest, TheViewRunsTheDialogsModallyAndRefreshesTheOpenOneWhenNamesArrive)
{
    PresetTestView view;
    MakeDevicePresetsDistinct(view.amp);
    ASSERT_TRUE(view.Connect());
    bool checked = false;
    // The lambda runs while OnPresetRecall has the load dialog open modally, and it ends with
    // reject.
    WhenModal<CSourceLoadDlg>(
        [&](CSourceLoadDlg* load)
        {
            EXPECT_EQ(g_PresetLoadDlg, load);
            EXPECT_EQ(view.m_nPresetDlgMode, 1);
            EXPECT_EQ(load->PresetButton(6)->text(), QStringLiteral("Bank 6"));
            // The device's names are read again; the open dialog shows the new one.
            view.amp.SetImage(6, DistinctPreset(6, "Renamed 6"));
            // New device info arrives while the dialog is open, and it refreshes the names on the
            // open dialog's buttons.
            view.Connection()->RequestDeviceInfo(1);
            EXPECT_TRUE(
                view.PumpUntil([&] { return load->PresetButton(6)->text() == QStringLiteral("Renamed 6"); }));
            checked = true;
            load->reject();
        });
    view.OnPresetRecall();
    EXPECT_TRUE(checked);
    EXPECT_EQ(g_PresetLoadDlg, nullptr);
    // Reject leaves the view's dialog mode at the value it was given on opening.
    EXPECT_EQ(view.m_nPresetDlgMode, 1) << "only IDOK returns the mode to 0";

    WhenModal<CSourceSaveDlg>(
        [&](CSourceSaveDlg* save)
        {
            EXPECT_EQ(g_PresetSaveDlg, save);
            EXPECT_EQ(view.m_nPresetDlgMode, 2);
            // Accept returns IDOK, so the view's dialog mode goes back to 0 after the save dialog
            // closes.
            save->accept();
        });
    view.OnPresetStore();
    EXPECT_EQ(g_PresetSaveDlg, nullptr);
    EXPECT_EQ(view.m_nPresetDlgMode, 0);
}

TEST_F(PresetLoadSaveDlgTest, ThePresetPopupOpensBesideTheMenuButtonAndRunsItsCommands)
{
    PresetTestView view;
    auto* menuButton = new QPushButton(&view);
    // The menu button has id 2065 and geometry (100, 20, 60, 24). The popup is placed relative to
    // its lower edge.
    SetControlId(menuButton, 2065);
    menuButton->setGeometry(100, 20, 60, 24);
    ScriptedMenus menus;
    int opened = 0;
    for (int language : {0, 1})
    {
        g_Language = language;
        // Each round arms the expected dialog and then picks its command. A wrong pick would leave
        // opened short of 4.
        WhenModal<CSourceLoadDlg>([&](CSourceLoadDlg* load) { ++opened, load->reject(); });
        // English uses commands 32827 and 32828 for load and save. Chinese uses 32771 and 32772.
        menus.Pick({language ? 32771 : 32827});
        view.OnPresetPopup();
        WhenModal<CSourceSaveDlg>([&](CSourceSaveDlg* save) { ++opened, save->reject(); });
        menus.Pick({language ? 32772 : 32828});
        view.OnPresetPopup();
    }
    EXPECT_EQ(opened, 4);
    ASSERT_EQ(menus.shown.size(), 4u);
    // The popup's corner is at button-local (50, 29), which is 5 pixels below the button's bottom
    // edge at y 24, mapped to global coordinates.
    EXPECT_EQ(menus.shown[0].position, menuButton->mapToGlobal(QPoint(50, 24 + 5)));
    EXPECT_EQ(menus.shown[0].align, MenuAlign::Left) << "its corner at the place beside the button";
    EXPECT_EQ(menus.shown[0].entries[0].text, QStringLiteral("Open"));
    EXPECT_EQ(menus.shown[0].entries[1].text, QStringLiteral("Save"));
    EXPECT_EQ(menus.shown[0].entries[1].command, 32828);
    EXPECT_EQ(menus.shown[2].entries[0].text, QStringLiteral("音效调用"));
    EXPECT_EQ(menus.shown[2].entries[1].text, QStringLiteral("音效保存"));
    EXPECT_EQ(menus.shown[2].entries[0].command, 32771);
    // OnPresetCommand returns false for 32777, which is not one of the popup's commands.
    EXPECT_FALSE(view.OnPresetCommand(32777));
}
} // namespace

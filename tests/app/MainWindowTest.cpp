// The main window without the device: its frame, the place of every control, the controls that
// never show, the language switch, the menus, the keys and closing.

#include "MainViewFixture.h"

#include "ArtLibrary.h"
#include "BitButton.h"
#include "BtnPng.h"
#include "ComBoxBtn.h"
#include "DataViewDlg.h"
#include "DropListBox.h"
#include "EnTabCtrl.h"
#include "FStatic.h"
#include "FontStatic.h"
#include "MsgBox.h"
#include "NameField.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "ScreenPlacement.h"
#include "TransparentStatic.h"
#include "XPButton.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "PostUserMessage.h"
#include "UserMessages.h"

#include <set>

namespace
{
// Pairs a control id with the rectangle the placement test expects that control's widget to have,
// so one table drives every geometry check.
struct Placed
{
    // The id passed to view->Control to find the widget.
    int id;
    QRect rect; // pixels, in the view
};

// Where the layout puts each control shown at the start: dialog units of the template converted
// by hand (x 1.5, y 1.75, halves rounded up), sizes as the layout gives them or as the control's
// picture is.
const std::vector<Placed> kPlaces = {
    // Top bar.
    {1413, {8, 5, 96, 28}},
    {2225, {173, 11, 42, 18}},
    {2227, {216, 4, 130, 18}},
    {2280, {428, 9, 44, 20}},
    {2065, {491, 5, 56, 22}},
    {3415, {552, 5, 56, 22}},
    {3418, {611, 5, 56, 22}},
    {2400, {920, 7, 66, 16}},
    {8803, {810, 68, 80, 24}},
    {2282, {1215, 9, 18, 12}},
    {2281, {1248, 9, 18, 12}},
    // Channel strips at 7, 95, 182, 270, 357 and 445 dialog units.
    {6703, {11, 39, 48, 25}},
    {6052, {11, 70, 44, 20}},
    {1944, {11, 98, 44, 20}},
    {1952, {11, 123, 44, 20}},
    {3400, {11, 149, 64, 20}},
    {8650, {81, 40, 29, 100}},
    {8630, {77, 152, 50, 16}},
    {6704, {143, 39, 48, 25}},
    {8651, {213, 40, 29, 100}},
    {8631, {209, 152, 50, 16}},
    {6705, {273, 39, 48, 25}},
    {6055, {405, 70, 44, 20}},
    {1948, {536, 98, 44, 20}},
    {1957, {668, 123, 44, 20}},
    {3405, {668, 149, 64, 20}},
    {8655, {738, 40, 29, 100}},
    {8635, {734, 152, 50, 16}},
    {8652, {344, 40, 29, 100}},
    {8633, {471, 152, 50, 16}},
    {8634, {602, 152, 50, 16}},
    // Graph, curve buttons, the output editor's frame.
    {1000, {288, 179, 986, 243}},
    {2103, {239, 189, 44, 22}},
    {2104, {239, 219, 44, 22}},
    {2105, {239, 250, 44, 22}},
    {2106, {239, 280, 44, 22}},
    {2107, {239, 312, 44, 22}},
    {2108, {239, 341, 44, 22}},
    {1368, {225, 425, 1050, 235}},
    // Crossover block.
    {5500, {21, 240, 77, 18}},
    {5502, {143, 240, 77, 18}},
    {5510, {21, 289, 77, 22}},
    {5511, {21, 338, 77, 22}},
    {5512, {143, 289, 77, 22}},
    {5513, {143, 338, 77, 22}},
    // The car picture.
    {7146, {168, 371, 50, 20}},
    {2700, {56, 387, 30, 30}},
    {2580, {11, 394, 39, 16}},
    {2702, {60, 420, 22, 22}},
    {2581, {11, 424, 39, 16}},
    {2704, {60, 446, 22, 22}},
    {2582, {11, 450, 39, 16}},
    {2701, {140, 387, 30, 30}},
    {2583, {177, 394, 39, 16}},
    {2703, {144, 420, 22, 22}},
    {2584, {177, 424, 39, 16}},
    {2705, {144, 446, 22, 22}},
    {2585, {177, 450, 39, 16}},
    {2706, {56, 481, 30, 30}},
    {2586, {11, 488, 39, 16}},
    {2708, {60, 515, 22, 22}},
    {2588, {11, 518, 39, 16}},
    {2709, {140, 481, 30, 30}},
    {2589, {177, 488, 39, 16}},
    {2711, {144, 515, 22, 22}},
    {2591, {177, 518, 39, 16}},
    {2717, {98, 387, 30, 30}},
    {2597, {95, 418, 39, 16}},
    {2715, {102, 439, 22, 22}},
    {2595, {95, 464, 39, 16}},
    {2716, {102, 483, 22, 22}},
    {2596, {95, 508, 39, 16}},
    {2712, {77, 544, 22, 22}},
    {2592, {11, 548, 39, 16}},
    {2713, {102, 544, 22, 22}},
    {2593, {95, 569, 39, 16}},
    {2714, {128, 544, 22, 22}},
    {2594, {177, 548, 39, 16}},
    {2285, {96, 600, 44, 20}},
    // Equaliser buttons.
    {2331, {26, 628, 90, 24}},
    {2388, {131, 628, 90, 24}},
};

// Every control of the layout that never shows.
std::vector<int> NeverShown()
{
    // These single ids are asserted hidden one by one. The ranges below add the runs, and
    // range(first, last) includes both ends, so range(1004, 1006) adds 1004, 1005 and 1006.
    std::vector<int> ids{1404, 1405, 1406, 1407, 1408, 1409, 2399, 1414, 2397, 1002, 2228, 2299,
                         2306, 1483, 2284, 1873, 2072, 1970, 2064, 3416, 2382, 2383, 3417, 7145,
                         8800, 8801, 8802, 8804, 8805, 8806, 2707, 2710, 2587, 2590};
    // Appends every id from first to last inclusive. With first greater than last it adds nothing.
    const auto range = [&ids](int first, int last)
    {
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    };
    range(1004, 1006);
    range(1008, 1012);
    range(2332, 2334);
    // The gaps between these runs (2335 to 2338, 2340, 2349, 2350) are not in the hidden set. Any
    // of them that exists as a control is expected to show by the second loop of the visibility
    // test.
    ids.push_back(2339);
    range(2341, 2348);
    ids.push_back(2351);
    range(2352, 2381);
    range(2321, 2330);
    range(8960, 8965);
    range(2428, 2439);
    range(2066, 2071);
    range(2246, 2250);
    range(8600, 8605);
    range(2286, 2287);
    range(2307, 2309);
    range(2384, 2387);
    range(8646, 8649);
    range(8914, 8925);
    range(3406, 3411);
    range(6709, 6714);
    range(2109, 2114);
    range(6058, 6059);
    range(1950, 1951);
    range(8616, 8620);
    range(8636, 8640);
    range(8656, 8660);
    // Adds 144 ids. 7145 is listed above as hidden, while 7146 is placed in kPlaces and must show.
    range(7001, 7144);
    // The spins of the visible fields.
    range(8610, 8615);
    // Adds the 18 ids from 2610 to 2627.
    range(2610, 2627);
    // Each of these sits one above an id placed in kPlaces (2225, 5500, 5502).
    for (int id : {2226, 5501, 5503})
        ids.push_back(id);
    // A repeated id would only repeat an assertion; the set the visibility test builds from this
    // list collapses duplicates.
    return ids;
}

// Tests open the view themselves after SetUp has unplugged the amplifier. The helpers read a
// control's current picture and a drop-down's entries.
class MainWindowTest : public MainViewFixture
{
protected:
    // The base SetUp runs first, so the fixture's objects exist before the unplug. Every test then
    // calls Open() afterwards, so the window always starts with no device.
    void SetUp() override
    {
        MainViewFixture::SetUp();
        amp.Unplug(); // no device: the window on its own
    }

    // Tries the three button classes in order and returns the bitmap id reported by the first that
    // matches. A control of any other class gives -1, and so does a null control, because
    // dynamic_cast of null yields null.
    int FaceOf(int id)
    {
        QWidget* control = view->Control(id);
        if (auto* xp = dynamic_cast<CXPButton*>(control))
            return xp->ChosenBitmapId();
        if (auto* bit = dynamic_cast<CBitButton*>(control))
            return bit->CurrentBitmapId();
        if (auto* list = dynamic_cast<CComBoxBtn*>(control))
            return list->CurrentBitmapId();
        return -1;
    }

    // Collects the list's entries from index 0 to GetCount() - 1 in order. An empty list gives an
    // empty QStringList.
    QStringList Items(int listButton)
    {
        QStringList items;
        CDropListBox* list = At<CComBoxBtn>(listButton)->List();
        for (int i = 0; i < list->GetCount(); ++i)
            items << list->GetText(i);
        return items;
    }
};
} // namespace

// CentredPosition halves the spare room and adds the screen's origin. For 1920x1080 that gives
// (1920 - 1284) / 2 = 318 and (1080 - 669) / 2 = 205, with the half pixel dropped.
TEST_F(MainWindowTest, TheFrameIsBorderless1284By669AtTheScreensCornerWithItsInsetRegion)
{
    Open();
    EXPECT_EQ(frame->size(), QSize(1284, 669));
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    // The region is inset two pixels on every side: 1284 - 4 = 1280 and 669 - 4 = 665.
    EXPECT_EQ(frame->mask().boundingRect(), QRect(2, 2, 1280, 665));
    EXPECT_EQ(frame->windowTitle().toStdString(), "QAD-320-PRO");
    EXPECT_EQ(frame->findChild<QMenuBar*>(), nullptr);
    // Exactly one view lives under the frame.
    EXPECT_EQ(frame->findChildren<CKVR6View*>().size(), 1);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 1284, 669)) << "the view fills the frame";

    // Centred on the screen, pushed back to its top-left corner when the screen is smaller.
    EXPECT_EQ(CMainFrame::CentredPosition(QRect(0, 0, 1920, 1080), QSize(1284, 669)), QPoint(318, 205));
    // A negative spare room, as in (800 - 1284) / 2, is clamped to the screen's corner.
    EXPECT_EQ(CMainFrame::CentredPosition(QRect(0, 0, 800, 600), QSize(1284, 669)), QPoint(0, 0));
    // The origin is added after halving: 100 + (1300 - 1284) / 2 = 108 and 50 + (700 - 669) / 2 =
    // 65, again dropping the half.
    EXPECT_EQ(CMainFrame::CentredPosition(QRect(100, 50, 1300, 700), QSize(1284, 669)), QPoint(108, 65));

    // A change of the display puts the window back at the corner at its size.
    frame->move(200, 150);
    // Called directly, so the frame has to come back to (0, 0) from the (200, 150) set just
    // before.
    frame->OnDisplayChange();
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(frame->size(), QSize(1284, 669));
    EXPECT_TRUE(frame->isVisible());
    // Minimising and restoring keep the title and the region.
    frame->showMinimized();
    // The title and region are checked again after restoring, since a minimise and restore must
    // not lose them.
    frame->showNormal();
    EXPECT_EQ(frame->windowTitle().toStdString(), "QAD-320-PRO");
    EXPECT_EQ(frame->mask().boundingRect(), QRect(2, 2, 1280, 665));
}

// geometry() is relative to the parent, so each rectangle must match exactly. Worked example:
// CH1's strip at 7 dialog units gives 7 x 1.5 = 10.5, rounded up to 11; CH2's at 95 gives 142.5,
// rounded up to 143, as for 6703 and 6704.
TEST_F(MainWindowTest, EveryControlSitsWhereTheLayoutPutsIt)
{
    Open();
    // Show every position, so that every position button and field can be looked at.
    for (const Placed& place : kPlaces)
        EXPECT_EQ(view->Control(place.id)->geometry(), place.rect) << "control " << place.id;
}

TEST_F(MainWindowTest, TheViewHasItsTemplatesControlsAndTheHiddenOnesStayHidden)
{
    Open();
    // Counts only children that carry an id and are the widget the view hands back for that id.
    // Inner widgets of a control that share an id are not counted, and the total must equal
    // kControlCount.
    int controls = 0;
    for (QWidget* child : view->findChildren<QWidget*>())
        if (ControlId(child) != 0 && view->Control(ControlId(child)) == child)
            ++controls;
    EXPECT_EQ(controls, CKVR6View::kControlCount);
    const std::vector<int> never = NeverShown();
    // A set is built so the second loop can test membership quickly.
    const std::set<int> hidden(never.begin(), never.end());
    for (int id : never)
        EXPECT_FALSE(view->Control(id)->isVisible()) << "control " << id << " shows";
    // Every other control shows, but for the speaker positions no channel uses.
    for (QWidget* child : view->findChildren<QWidget*>())
    {
        const int id = ControlId(child);
        // Speaker position buttons (2700 to 2717) and their fields (2580 to 2597) show only for
        // positions a channel uses. They are left out of the blanket check and tested separately
        // below.
        const bool position = (id >= 2700 && id <= 2717) || (id >= 2580 && id <= 2597);
        if (id == 0 || view->Control(id) != child || hidden.count(id) != 0 || position)
            continue;
        EXPECT_TRUE(child->isVisible()) << "control " << id << " is hidden";
    }
    // With the default speaker positions (6, 12, 15, 18, 22, 23) six positions show.
    std::set<int> shownPositions;
    for (int id = 2700; id <= 2717; ++id)
        if (view->Control(id)->isVisible())
            shownPositions.insert(id);
    // Exactly these six of the eighteen position buttons show, no more and no fewer.
    EXPECT_EQ(shownPositions, (std::set<int>{2704, 2705, 2708, 2711, 2712, 2714}));
    for (int id : {2582, 2585, 2588, 2591, 2592, 2594})
        EXPECT_TRUE(view->Control(id)->isVisible()) << id;
    // After the window is built, the art library reports no missing ids.
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

// The view drives its controls through a checked lookup: the master volume field taken for its
// spin button ends the program, naming the id and both classes, instead of being driven as one.
TEST_F(MainWindowTest, AControlTakenForAnotherClassEndsTheProgramNamingTheIdAndBothClasses)
{
    // The threadsafe style re-executes the test binary for this one test instead of forking a
    // process that already runs Qt's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Open();
    // With the right class, the checked lookup returns the same widget as the plain lookup.
    EXPECT_EQ(view->ControlAs<CNumEdit>(CKVR6View::kMasterEdit), view->Control(CKVR6View::kMasterEdit));
    // The message pattern also pins kMasterEdit to id 2225.
    EXPECT_DEATH(view->ControlAs<CNumSpin>(CKVR6View::kMasterEdit),
                 "control 2225: wanted CNumSpin, found CNumEdit");
}

TEST_F(MainWindowTest, AtTheStartCh1IsSelectedAndEverythingShowsTheDefaults)
{
    Open();
    // Channels are counted from 0, so CH1 is 0. Its select button is 6703 and 6703 + i is the
    // button of channel i.
    EXPECT_EQ(view->CurrentChannel(), 0);
    EXPECT_EQ(g_CurrentChannel, 0);
    EXPECT_EQ(At<CXPButton>(6703)->GetState(), 1);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(At<CXPButton>(6703 + i)->GetState(), 0) << i;
    // CH1's curve button 2103 starts selected along with its channel.
    EXPECT_EQ(At<CXPButton>(2103)->GetState(), 1);
    EXPECT_EQ(At<CNumEdit>(8630)->text().toStdString(), "0.0dB");
    EXPECT_EQ(At<CBitButton>(3400)->text().toStdString(), "FL-FB");
    EXPECT_EQ(At<CBitButton>(3405)->text().toStdString(), "R-Subwoofer");
    EXPECT_EQ(At<CBtnPng>(2704)->GetCheck(), 1) << "CH1's position is checked";
    EXPECT_EQ(FaceOf(1413), 8753) << "not connected, English";
    EXPECT_FALSE(view->isEnabled() && g_TransferDlg->isVisible());
    EXPECT_FALSE(g_TransferDlg->isVisible());
    // With the device unplugged, opening shows no message box.
    EXPECT_TRUE(boxes.shown.empty()) << "no message at start-up without a device";
}

TEST_F(MainWindowTest, SelectingAChannelMovesTheSelectAndCurveButtons)
{
    Open();
    // CH1's curve flag is cleared first, so after the switch 2103 must fall back to that flag
    // rather than stay lit.
    g_CurveVisible[0] = 0;
    // 6706 is 6703 + 3, so channel index 3 (CH4) is selected and its curve button is 2103 + 3 =
    // 2106.
    QTest::mouseClick(At<QWidget>(6706), Qt::LeftButton);
    EXPECT_EQ(view->CurrentChannel(), 3);
    EXPECT_EQ(At<CXPButton>(6706)->GetState(), 1);
    EXPECT_EQ(At<CXPButton>(6703)->GetState(), 0);
    EXPECT_EQ(At<CXPButton>(2106)->GetState(), 1);
    EXPECT_EQ(At<CXPButton>(2103)->GetState(), 0) << "CH1's curve button takes its own flag back";
    EXPECT_EQ(At<CBtnPng>(2711)->GetCheck(), 1) << "CH4 is RR-FB";
    EXPECT_EQ(At<CBtnPng>(2704)->GetCheck(), 0);
    // The current channel's own button keeps it selected.
    QTest::mouseClick(At<QWidget>(6706), Qt::LeftButton);
    EXPECT_EQ(At<CXPButton>(6706)->GetState(), 1);
    EXPECT_EQ(At<CXPButton>(2106)->GetState(), 1);
    // Channels outside 0..5 are refused.
    view->SelectChannel(6);
    view->SelectChannel(-1);
    EXPECT_EQ(view->CurrentChannel(), 3);
}

TEST_F(MainWindowTest, TheLanguageSwitchTurnsEveryTextAndPictureAndBackAgain)
{
    Open();
    // Selections are set before the switch to prove that the switch keeps the indexes while it
    // changes the texts.
    At<CComBoxBtn>(5510)->SetCurSel(1);
    At<CComBoxBtn>(5511)->SetCurSel(8);
    struct Face
    {
        int id;
        int english;
        int chinese;
    };
    // 6704's picture is the same in both languages.
    const Face faces[] = {{1413, 8753, 8751}, {2065, 771, 451},   {3415, 769, 692},   {3418, 773, 696},
                          {7146, 790, 789},   {8803, 8723, 8703}, {1945, 3322, 3326}, {2331, 553, 390},
                          {2388, 551, 422},   {1952, 937, 922},   {6704, 404, 404}};
    // Run three times: English, after one switch, and after a second switch that must restore
    // English exactly.
    const auto check = [&](bool chinese)
    {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        EXPECT_EQ(g_MsgLanguage, chinese ? 1 : 0);
        EXPECT_EQ(view->BackgroundId(), chinese ? 285 : 284);
        for (const Face& face : faces)
            EXPECT_EQ(FaceOf(face.id), chinese ? face.chinese : face.english) << "control " << face.id;
        EXPECT_EQ(Items(5510), chinese ? (QStringList{"宁克", "贝塞尔", "巴特沃斯"})
                                       : (QStringList{"Link_Ril", "Bessel", "Butter_W"}));
        EXPECT_EQ(Items(5513).back(), chinese ? QStringLiteral("关闭") : QStringLiteral("OFF"));
        // The list keeps nine entries in both languages.
        EXPECT_EQ(Items(5513).size(), 9);
        EXPECT_EQ(Items(2400),
                  chinese ? (QStringList{"高电平", "低电平", "蓝牙", "光纤", "播放器", "OTG"})
                          : (QStringList{"High level", "RCA", "Bluetooth", "Optical", "Player", "OTG"}));
        EXPECT_EQ(At<CComBoxBtn>(5510)->GetCurSel(), 1) << "the list keeps its entry";
        EXPECT_EQ(At<CComBoxBtn>(5510)->text(),
                  chinese ? QStringLiteral("贝塞尔") : QStringLiteral("Bessel"));
        EXPECT_EQ(At<CComBoxBtn>(5511)->text(), chinese ? QStringLiteral("关闭") : QStringLiteral("OFF"));
        EXPECT_EQ(At<CBitButton>(3400)->text(),
                  chinese ? QStringLiteral("前左全频") : QStringLiteral("FL-FB"));
        EXPECT_EQ(At<CBitButton>(3404)->text(),
                  chinese ? QStringLiteral("左超低") : QStringLiteral("L-Subwoofer"));
        EXPECT_EQ(At<CNumEdit>(2225)->text().toStdString(), "0.0dB") << "the same in both languages";
    };
    check(false);
    // Each call toggles the language, so two calls come back to English.
    view->OnLanguageMenu();
    check(true);
    view->OnLanguageMenu();
    check(false);
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

TEST_F(MainWindowTest, TheSourceListFollowsTheSystemByteAfterASwitch)
{
    Open();
    // The old selection 3 is overridden because the list is rebuilt from the system byte, which is
    // set to 6 next.
    At<CComBoxBtn>(2400)->SetCurSel(3);
    g_SystemBlock[kSysInputSource] = 6;
    view->OnLanguageMenu();
    EXPECT_EQ(At<CComBoxBtn>(2400)->GetCurSel(), 5);
    EXPECT_EQ(At<CComBoxBtn>(2400)->text(), QStringLiteral("OTG"));
    // A code that no item stands for shows the first item.
    EXPECT_EQ(view->SourceCodeToIndex(4), 0);
    // Code 6 maps to index 5, the sixth item, OTG.
    EXPECT_EQ(view->SourceCodeToIndex(6), 5);
}

TEST_F(MainWindowTest, TheMenusOpenAtTheirPlacesAndTheLanguageItemSwitches)
{
    Open();
    // The menu button's rectangle in global coordinates, from which every menu position is worked
    // out.
    const QRect button(At<QWidget>(2065)->mapToGlobal(QPoint(0, 0)), At<QWidget>(2065)->size());
    // The scripted menu answers the first popup with the language command and the next two with
    // nothing.
    menus.Pick({CKVR6View::ID_LANGUAGE, 0, 0});
    QTest::mouseClick(At<QWidget>(2065), Qt::LeftButton);
    ASSERT_EQ(menus.shown.size(), 1u);
    // The menu opens 10 pixels left of the button and 5 below its bottom edge.
    EXPECT_EQ(menus.shown[0].position, QPoint(button.left() - 10, button.top() + button.height() + 5));
    const auto texts = [](const std::vector<MenuEntry>& entries)
    {
        QStringList list;
        for (const MenuEntry& e : entries)
            list << e.text + "=" + QString::number(e.command);
        return list;
    };
    // Each entry is flattened to "text=command", so both the wording and the command id are
    // compared.
    EXPECT_EQ(texts(menus.shown[0].entries),
              (QStringList{"Firmware Update=32777", "Chinese=32774", "SourceVolume=32855", "About=32776"}));
    EXPECT_EQ(g_Language, 1) << "\"Chinese\" switches the language";

    QTest::mouseClick(At<QWidget>(2065), Qt::LeftButton);
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_EQ(texts(menus.shown[1].entries),
              (QStringList{"固件更新=32777", "英文=32774", "音源音量=32854", "关于=32776"}));

    // The preset menu opens beside the menu button, not under its own button.
    QTest::mouseClick(At<QWidget>(3415), Qt::LeftButton);
    ASSERT_EQ(menus.shown.size(), 3u);
    // Placed from 2065's rectangle, not 3415's: 50 right of the menu button, at the same height as
    // the language menu.
    EXPECT_EQ(menus.shown[2].position, QPoint(button.left() + 50, button.top() + button.height() + 5));
    EXPECT_EQ(texts(menus.shown[2].entries), (QStringList{"音效调用=32771", "音效保存=32772"}));
    // Switching back through the global and ApplyLanguage, not the menu, gives English texts for
    // the fourth popup.
    g_Language = 0;
    view->ApplyLanguage();
    QTest::mouseClick(At<QWidget>(3415), Qt::LeftButton);
    EXPECT_EQ(texts(menus.shown[3].entries), (QStringList{"Open=32827", "Save=32828"}));
}

TEST_F(MainWindowTest, EnterAndEscapeCommitAFieldAndLeaveTheWindowOpen)
{
    Open();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
    {
        CNumEdit* field = At<CNumEdit>(5502);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        // selectAll makes the typed digits replace the old value.
        QTest::keyClicks(field, "3000");
        QTest::keyClick(field, key);
        EXPECT_FALSE(field->hasFocus()) << "the field has committed";
        EXPECT_TRUE(view->hasFocus());
        // The committed value comes back formatted with its unit.
        EXPECT_EQ(field->text().toStdString(), "3000Hz");
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(field->GetValue(), 3000);
        // The field is reset to 20000 so that the Escape pass must commit 3000 itself, not find it
        // already there.
        field->SetValue(20000);
    }
}

TEST_F(MainWindowTest, TabFromTheLastDelayFieldGoesToTheEditorFrame)
{
    Open();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QWidget* field = At<QWidget>(2585);
    // A widget must be visible to take focus.
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Tab);
    // Tab from this field jumps to the output editor's frame, 1368.
    EXPECT_EQ(QApplication::focusWidget(), view->Control(1368));
    // Any other Tab moves on as usual.
    At<QWidget>(8630)->setFocus();
    QTest::keyClick(At<QWidget>(8630), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view->Control(8630));
    // From 8630 focus moves on, but neither stays put nor jumps to the editor frame.
    EXPECT_NE(QApplication::focusWidget(), view->Control(1368));
}

TEST_F(MainWindowTest, AClickMovesTheFocusToTheViewFirst)
{
    Open();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CNumEdit* field = At<CNumEdit>(5500);
    field->setFocus();
    field->selectAll();
    // The typed text is not committed yet; only the click that follows commits it.
    QTest::keyClicks(field, "150");
    // Clicking the curve button takes focus away and commits the field's typed value.
    QTest::mouseClick(At<QWidget>(2108), Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->text().toStdString(), "150Hz") << "the typed value was committed on the click";
}

TEST_F(MainWindowTest, DraggingTheBackgroundMovesTheWindowAndAControlDoesNot)
{
    Open();
    frame->move(0, 0);
    const QPoint start(700, 100); // on the background right of the strips
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    // The move is built by hand so that it carries the held left button in its buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 20)),
                     QPointF(view->mapToGlobal(start + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 20));
    // The frame moves by the drag's offset, from (0, 0) to (30, 20).
    EXPECT_EQ(frame->pos(), QPoint(30, 20));

    frame->move(0, 0);
    QWidget* field = At<QWidget>(8630);
    // Pressing and releasing on a field, even at a different point, must leave the frame where it
    // is.
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_EQ(frame->pos(), QPoint(0, 0)) << "a control takes its own click";
}

TEST_F(MainWindowTest, TheMessageWindowIsMadeOnceAndShowsTheConnectFailure)
{
    Open();
    auto* box = view->findChild<CMsgBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsCreated());
    EXPECT_EQ(box->objectName().toStdString(), CMsgBox::kWindowName);
    EXPECT_FALSE(box->isVisible());
    // A second CreateWnd with the frame as parent leaves the parent as the view.
    box->CreateWnd(frame.get());
    EXPECT_EQ(box->parentWidget(), view) << "a second creation leaves the window as it is";

    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    g_Language = 1;
    // The second click runs in Chinese, so the box texts come in click order, English then
    // Chinese.
    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), (std::vector<QString>{"unable to connect", "无法连接设备"}));
    // Two failures still leave a single message box.
    EXPECT_EQ(view->findChildren<CMsgBox*>().size(), 1);
}

TEST_F(MainWindowTest, ThePresetNameShowsThirteenCharactersAndTheTitleBehindThePrefix)
{
    Open();
    view->ShowPresetName(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    // The 20-letter name is cut to its first 13 characters, both in the field and after the
    // "QAD-310:" prefix.
    EXPECT_EQ(At<QLineEdit>(1002)->text().toStdString(), "ABCDEFGHIJKLM");
    EXPECT_EQ(At<CTransparentStatic>(2284)->text().toStdString(), "QAD-310:ABCDEFGHIJKLM");
    // The preset's 16-byte field holds 15 letters. Read back through ShowCurrentPresetName they
    // show in full, not cut to 13.
    CopyStringToField(g_CurrentPreset.name, 16, "FIFTEENLETTERSX");
    view->ShowCurrentPresetName();
    EXPECT_EQ(At<QLineEdit>(1002)->text().toStdString(), "FIFTEENLETTERSX");
    EXPECT_EQ(At<CTransparentStatic>(2284)->text().toStdString(), "QAD-310:FIFTEENLETTERSX");
}

TEST_F(MainWindowTest, MinimiseAndCloseButtonsHandleTheWindow)
{
    Open();
    QTest::mouseClick(At<QWidget>(2282), Qt::LeftButton);
    // Minimising may arrive through the event loop, so the test pumps for up to 2000 ms.
    EXPECT_TRUE(PumpUntil([this] { return frame->isMinimized(); }, 2000));
    frame->showNormal();
    QTest::mouseClick(At<QWidget>(2281), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    // The close button hides the frame and marks the view closed.
    EXPECT_EQ(view->IsClosed(), 1);
}

TEST_F(MainWindowTest, TheMixWindowOpensOnceBesideCh1AndAgainAfterItClosed)
{
    Open();
    QWidget* ch1 = At<QWidget>(6703);
    const QPoint corner = ch1->mapToGlobal(QPoint(0, 0));
    QTest::mouseClick(At<QWidget>(3418), Qt::LeftButton);
    // A QPointer turns null once the window is deleted, which the close step below waits for.
    QPointer<CLimiterDlg> first = view->MixWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // 120 right of CH1 and 25 below it, as far as the window then lies on the test's screen.
    const QRect wanted(QPoint(corner.x() + 120, corner.y() + ch1->height() + 25),
                       QSize(first->GetWidth(), first->GetHeight()));
    // Inside moves the wanted rectangle onto the screen's free area, so the check holds on any
    // test screen.
    EXPECT_EQ(first->geometry(), ScreenPlacement::Inside(wanted, ch1->screen()->availableGeometry()));
    QTest::mouseClick(At<QWidget>(3418), Qt::LeftButton);
    // A second press hands back the same window.
    EXPECT_EQ(view->MixWindow(), first.data()) << "a second press opens nothing";

    first->OnCloseButton();
    // The window is deleted through the event loop, so the test pumps until the pointer is null.
    ASSERT_TRUE(PumpUntil([&] { return first.isNull(); }));
    EXPECT_EQ(view->MixWindow(), nullptr);
    QTest::mouseClick(At<QWidget>(3418), Qt::LeftButton);
    // After the close, the same button makes a new window.
    EXPECT_NE(view->MixWindow(), nullptr);
}

TEST_F(MainWindowTest, TheDelayWindowOpensBelowCh1AndTellsTheViewOfItsChanges)
{
    Open();
    QWidget* ch1 = At<QWidget>(6703);
    const QPoint corner = ch1->mapToGlobal(QPoint(0, 0));
    QTest::mouseClick(At<QWidget>(7146), Qt::LeftButton);
    QPointer<CDelayDlg> window = view->DelayWindow();
    ASSERT_NE(window, nullptr);
    // 80 left of CH1 and at its bottom edge, as far as the window then lies on the test's screen.
    const QRect wanted(QPoint(corner.x() - 80, corner.y() + ch1->height()),
                       QSize(window->GetWidth(), window->GetHeight()));
    // The delay window opens 80 left of CH1 at its bottom edge, moved onto the screen like the mix
    // window.
    EXPECT_EQ(window->geometry(), ScreenPlacement::Inside(wanted, ch1->screen()->availableGeometry()));
    QTest::mouseClick(At<QWidget>(7146), Qt::LeftButton);
    EXPECT_EQ(view->DelayWindow(), window.data());

    // A change in the window shows beside the speaker of the channel.
    document->GetData().GetOutData(0)->SetDelay(96);
    // The view learns of the change only through this posted message; the field is then read until
    // it shows the new delay.
    PostUserMessage(QPointer<QObject>(view), UM_DELAY_CHANGED, 0, 0);
    // A delay of 96 on channel 0 must appear as "2.000" in field 2582.
    ASSERT_TRUE(PumpUntil([this] { return At<CNumEdit>(2582)->text() == QStringLiteral("2.000"); }));

    window->OnCloseButton();
    ASSERT_TRUE(PumpUntil([&] { return window.isNull(); }));
    EXPECT_EQ(view->DelayWindow(), nullptr);
}

// The editor windows belong to the main window: closing it closes and frees them with it, so no
// window of the program stays on the screen.
TEST_F(MainWindowTest, ClosingTheMainWindowClosesAndFreesTheMixAndDelayWindows)
{
    Open();
    QTest::mouseClick(At<QWidget>(3418), Qt::LeftButton);
    QTest::mouseClick(At<QWidget>(7146), Qt::LeftButton);
    QPointer<CLimiterDlg> mix = view->MixWindow();
    QPointer<CDelayDlg> delay = view->DelayWindow();
    ASSERT_TRUE(mix && delay);
    ASSERT_TRUE(mix->isVisible() && delay->isVisible());

    // One click must hide the frame and delete both editor windows.
    QTest::mouseClick(At<QWidget>(2281), Qt::LeftButton); // the close button
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(mix.isNull());
    EXPECT_TRUE(delay.isNull());
    EXPECT_EQ(view->MixWindow(), nullptr);
    EXPECT_EQ(view->DelayWindow(), nullptr);
    // Every top-level widget is checked, not just the two editors.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << "still on the screen: " << window->metaObject()->className();
}

// A new speaker type loads its mix defaults, and an open mix window shows them at once.
TEST_F(MainWindowTest, AnOpenMixWindowShowsTheLevelsOfANewSpeakerType)
{
    Open();
    QTest::mouseClick(At<QWidget>(3418), Qt::LeftButton);
    CLimiterDlg* mix = view->MixWindow();
    ASSERT_NE(mix, nullptr);
    // The scripted menu answers the speaker type popup opened by the click on 3400.
    menus.Pick({CKVR6View::ID_SPEAKER_TYPE_EN + 21}); // CH1 becomes the centre full range
    QTest::mouseClick(At<QWidget>(3400), Qt::LeftButton);
    const CKTV_OutData& ch1 = *document->GetData().GetOutData(0);
    // The new type's defaults are loaded into the model before the window is read.
    ASSERT_EQ(ch1.GetMixLevel(0), 50);
    // The mix window's level fields reuse the ids 2582 to 2593, so they are looked up among the
    // window's own children, not through view->Control.
    for (int input = 0; input < 12; ++input)
    {
        SCOPED_TRACE("input " + std::to_string(input + 1));
        CNumEdit* field = nullptr;
        for (CNumEdit* edit : mix->findChildren<CNumEdit*>())
            if (ControlId(edit) == 2582 + input)
                field = edit;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text().toInt(), ch1.GetMixLevel(input));
    }
}

TEST_F(MainWindowTest, TheTableButtonRunsTheParameterTableOnTheModel)
{
    Open();
    bool seen = false;
    // The timer is queued before the click because the table runs modally inside the click. It
    // fires within that modal loop.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* table = dynamic_cast<CDataViewDlg*>(QApplication::activeModalWidget());
                           // The table must work on the document's own data and report to this
                           // view.
                           seen = table != nullptr && table->m_pData == &document->GetData() &&
                                  table->m_pView == view;
                           // Closing the table lets the click return; without it the test would
                           // block.
                           if (QApplication::activeModalWidget() != nullptr)
                               QApplication::activeModalWidget()->close();
                       });
    QTest::mouseClick(At<QWidget>(8803), Qt::LeftButton);
    EXPECT_TRUE(seen);
    // No modal window is left open after the click.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

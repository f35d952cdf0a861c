// Every window and message box of the program shows its paint on a real X server from its first
// show, with no window manager: what the server holds in its area of the screen, once the program
// has handled the window's first expose (FirstShows), is what it paints.
// The boxes are the program's own (QMessageBox), opened from the main window, from each modeless
// window and from modal dialogs; the windows are every window laid out on a template, opened as the
// program opens them.

#include "FirstShows.h"
#include "LateFirstPaint.h"
#include "ScreenPaint.h"
#include "TemplateWindows.h"

#include "BitButton.h"
#include "ByteOrder.h"
#include "ComBoxBtn.h"
#include "DelayDlg.h"
#include "DialogTestSupport.h"
#include "GalleryFolder.h"
#include "MessageBoxPort.h"
#include "MsgBox.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PopupMenuPort.h"
#include "PresetSlots.h"

#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The fault of a window's first show, once the program has handled its first expose. A part of a
// window (the main view, its output editor) is looked at once its window has been shown and the
// program has handled the events posted so far: a part shown or changed in a window on the screen
// is painted by the repaint request that its show or change posts.
std::string FirstShowFault(QWidget& widget)
{
    std::optional<FirstShow> show;
    if (!PumpUntil([&] { return (show = FirstShows::Instance().Of(*widget.window())).has_value(); }))
        return "never exposed";
    if (widget.isWindow())
        return show->Report();
    QCoreApplication::sendPostedEvents();
    return FirstShows::LookAt(widget).Report();
}

// Opens a box or popup as the program does; one that waits for its answer is open while this runs.
using Opener = std::function<void(CKVR6View&, ScriptedMenus&)>;

// What a case shows, found while it runs, and how it is answered.
struct Shown
{
    const char* kind;
    QWidget* (*find)();
    void (*answer)(QWidget&);
};

// Runs open while a timer looks for what it shows: once the program has handled that window's
// first expose, the window is answered, and the fault of its first show is what this returns. The
// report is made from what was kept at the first show, as the window is gone by then. Any such
// window after the first is a fault of its own and is answered at once.
std::string FirstShowFaultOf(const Shown& shown, const Opener& open, CKVR6View& view, ScriptedMenus& menus)
{
    std::optional<std::string> fault;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         QWidget* window = shown.find();
                         if (window == nullptr || !window->isVisible())
                             return;
                         const std::optional<FirstShow> show = FirstShows::Instance().Of(*window);
                         if (fault.has_value())
                         {
                             ADD_FAILURE()
                                 << "another " << shown.kind << ": " << window->metaObject()->className();
                         }
                         else
                         {
                             // Its first expose is still to come.
                             if (!show.has_value())
                                 return;
                             fault = show->Report();
                         }
                         shown.answer(*window);
                     });
    timer.start();
    open(view, menus);
    EXPECT_TRUE(PumpUntil(
        [&]
        {
            return fault.has_value() && QApplication::activeModalWidget() == nullptr &&
                   QApplication::activePopupWidget() == nullptr;
        }));
    return fault.value_or(std::string("no ") + shown.kind + " showed");
}

// A box that waits for its answer, answered with its escape.
const Shown kBox{"box",
                 []() -> QWidget* { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                 [](QWidget& box) { static_cast<QMessageBox&>(box).reject(); }};
// A popup, closed.
const Shown kPopup{"popup", [] { return QApplication::activePopupWidget(); },
                   [](QWidget& popup) { popup.close(); }};

// The box standing on the screen, or null.
QMessageBox* ShownStandingBox()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible())
            return box;
    return nullptr;
}

struct BoxCase
{
    const char* name;
    int language;
    Opener open;
};

void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

template <int Id> void Click(CKVR6View& view, ScriptedMenus&)
{
    QTest::mouseClick(view.Control(Id), Qt::LeftButton);
}

// A preset file the loader refuses.
void LoadRefusedFile(CKVR6View& view, ScriptedMenus&)
{
    const std::string path = (std::filesystem::temp_directory_path() / "refused.dsps").string();
    std::ofstream(path) << "not a preset";
    view.LoadPresetFile(QString::fromStdString(path));
}

// A preset file of the program's own with a value outside its range: the load asks first.
void LoadFileWithValueOutside(CKVR6View& view, ScriptedMenus&)
{
    std::vector<std::uint8_t> file = view.GetDocument()->PresetFileBytes();
    WriteWord(file.data() + kFileTagBytes + offsetof(PresetImage, outputs) + offsetof(OutputRecord, gain),
              57761);
    const std::string path = (std::filesystem::temp_directory_path() / "outside.dsps").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    view.LoadPresetFile(QString::fromStdString(path));
}

void ClearAllDelays(CKVR6View& view, ScriptedMenus&)
{
    view.OpenDelayWindow();
    CDelayDlg* delay = view.DelayWindow();
    ASSERT_NE(delay, nullptr);
    ASSERT_EQ(FirstShowFault(*delay), "");
    QTest::mouseClick(Child<CBitButton>(*delay, CDelayDlg::kClearAllId), Qt::LeftButton);
}

// A box over a window that has none of its own: the port's box with that window as its parent.
void BoxOver(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(FirstShowFault(*window), "");
    ShowMessageBox(QStringLiteral("A notice over the window"), MessageBoxPort::Ok, MessageBoxPort::Warning,
                   window);
}

void OverMixWindow(CKVR6View& view, ScriptedMenus&)
{
    view.OnMixWindowButton();
    BoxOver(view.MixWindow());
}

void OverLinkPopup(CKVR6View& view, ScriptedMenus&)
{
    view.ShowLinkPopup(0);
    BoxOver(view.LinkPopup());
}

// The quick-select popup's own box: the delete of preset 1 asks first.
void DeleteFromQuickSelect(CKVR6View& view, ScriptedMenus& menus)
{
    view.OnSourcePopupButton();
    auto* popup = qobject_cast<CSourceChangeDlg*>(view.m_pSourceChangeDlg.data());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(FirstShowFault(*popup), "");
    menus.Pick({CSourceChangeDlg::kFirstMenuCommand + 2});
    QTest::mouseClick(popup->PresetButton(1), Qt::LeftButton);
}

// The load dialog's own box: the delete of preset 1 from its slot menu asks first.
void DeleteFromLoadDialog(CKVR6View& view, ScriptedMenus& menus)
{
    WhenModal<CSourceLoadDlg>(
        [&menus](CSourceLoadDlg& dialog)
        {
            if (FirstShowFault(dialog).empty())
            {
                menus.Pick({PresetSlots::kMenuDelete});
                dialog.OnPresetSlotMenu(1);
            }
            dialog.reject();
        });
    view.OnPresetRecall();
}

// The lock dialog's own box: a confirmation with no password.
void ConfirmEmptyPassword(CKVR6View& view, ScriptedMenus&)
{
    WhenModal<CMyEncrypt>(
        [](CMyEncrypt& dialog)
        {
            if (FirstShowFault(dialog).empty())
                dialog.OnConfirm();
            dialog.done(CMyEncrypt::kClosed);
        });
    view.OnLockButton();
}

// A value outside a field's range in the delay window: the model's message, as the program shows it.
void DelayFieldOutOfRange(CKVR6View& view, ScriptedMenus&)
{
    SetMessageSink(ShowModelMessageBox);
    view.OpenDelayWindow();
    CDelayDlg* delay = view.DelayWindow();
    ASSERT_NE(delay, nullptr);
    ASSERT_EQ(FirstShowFault(*delay), "");
    // The box opens over the window the user works in.
    delay->activateWindow();
    ASSERT_TRUE(PumpUntil([delay] { return QApplication::activeWindow() == delay; }));
    Child<CNumSpin>(*delay, CDelayDlg::kMsSpinId)->SetPos(1000000);
}

const BoxCase kBoxCases[] = {
    {"MainWindowQuestion", 0, Click<CViewServices::kResetEq>},
    {"MainWindowNotice", 0, LoadRefusedFile},
    {"MainWindowLoadQuestion", 0, LoadFileWithValueOutside},
    {"MainWindowLoadQuestionChinese", 1, LoadFileWithValueOutside},
    {"DelayWindowClearAll", 0, ClearAllDelays},
    {"DelayWindowClearAllChinese", 1, ClearAllDelays},
    {"DelayWindowDataError", 0, DelayFieldOutOfRange},
    {"MixWindow", 0, OverMixWindow},
    {"LinkPopup", 0, OverLinkPopup},
    {"QuickSelectDelete", 0, DeleteFromQuickSelect},
    {"LoadDialogDelete", 0, DeleteFromLoadDialog},
    {"LockDialogEmptyPassword", 0, ConfirmEmptyPassword},
};

class BoxFirstPaintTest : public MainViewFixture, public testing::WithParamInterface<BoxCase>
{
protected:
    void SetUp() override
    {
        MainViewFixture::SetUp();
        // The boxes are the program's own.
        MessageBoxPort::Install(nullptr);
        OpenLive();
        if (GetParam().language != 0)
            view->OnLanguageMenu();
        ASSERT_EQ(FirstShowFault(*frame), "");
    }

    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != frame.get() && window->isVisible() && window != g_TransferDlg)
                window->close();
        MainViewFixture::TearDown();
    }
};

// A box that waits for its answer: looked at from inside its own loop, then answered.
TEST_P(BoxFirstPaintTest, TheBoxShowsItsPaintFromItsFirstShow)
{
    EXPECT_EQ(FirstShowFaultOf(kBox, GetParam().open, *view, menus), "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxFirstPaintTest, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& info)
                         { return std::string(info.param.name); });

using StandingBoxFirstPaintTest = BoxFirstPaintTest;

// The box that stands while the program goes on: "unable to connect" over the main window.
TEST_P(StandingBoxFirstPaintTest, TheConnectionFailureShowsItsPaintFromItsFirstShow)
{
    view->ShowConnectFailure();
    ASSERT_TRUE(PumpUntil([] { return ShownStandingBox() != nullptr; }));
    QMessageBox* box = ShownStandingBox();
    EXPECT_EQ(FirstShowFault(*box), "");
    box->accept();
}

INSTANTIATE_TEST_SUITE_P(Boxes, StandingBoxFirstPaintTest,
                         testing::Values(BoxCase{"English", 0, nullptr}, BoxCase{"Chinese", 1, nullptr}),
                         [](const testing::TestParamInfo<BoxCase>& info)
                         { return std::string(info.param.name); });

// The popups: the program's menus (QMenu) and drop-down lists, from the main window, from a
// modeless window and from a modal dialog.
void MainMenu(CKVR6View& view, ScriptedMenus&)
{
    QTest::mouseClick(view.Control(CViewServices::kMenuButton), Qt::LeftButton);
}

void QuickSelectPresetMenu(CKVR6View& view, ScriptedMenus&)
{
    view.OnSourcePopupButton();
    auto* popup = qobject_cast<CSourceChangeDlg*>(view.m_pSourceChangeDlg.data());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(FirstShowFault(*popup), "");
    QTest::mouseClick(popup->PresetButton(1), Qt::LeftButton);
}

void LoadDialogSlotMenu(CKVR6View& view, ScriptedMenus&)
{
    WhenModal<CSourceLoadDlg>(
        [](CSourceLoadDlg& dialog)
        {
            if (FirstShowFault(dialog).empty())
                dialog.OnPresetSlotMenu(1);
            dialog.reject();
        });
    view.OnPresetRecall();
}

void OpenList(CComBoxBtn* button)
{
    ASSERT_NE(button, nullptr);
    // A list its window keeps hidden opens the way a click opens it.
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    else
        button->ShowList();
}

void MainViewList(CKVR6View& view, ScriptedMenus&)
{
    OpenList(qobject_cast<CComBoxBtn*>(view.Control(CViewServices::kHpFamily)));
}

void MixWindowList(CKVR6View& view, ScriptedMenus&)
{
    view.OnMixWindowButton();
    ASSERT_NE(view.MixWindow(), nullptr);
    ASSERT_EQ(FirstShowFault(*view.MixWindow()), "");
    OpenList(Child<CComBoxBtn>(*view.MixWindow(), CLimiterDlg::kListId));
}

const BoxCase kPopupCases[] = {
    {"MainMenu", 0, MainMenu},
    {"MainMenuChinese", 1, MainMenu},
    {"QuickSelectPresetMenu", 0, QuickSelectPresetMenu},
    {"LoadDialogSlotMenu", 0, LoadDialogSlotMenu},
    {"MainViewList", 0, MainViewList},
    {"MixWindowList", 0, MixWindowList},
};

using PopupFirstPaintTest = BoxFirstPaintTest;

// A popup is looked at as soon as it is the active popup (a menu from inside its own loop), then
// closed.
TEST_P(PopupFirstPaintTest, ThePopupShowsItsPaintFromItsFirstShow)
{
    // The menus are the program's own.
    PopupMenuPort::Install(nullptr);
    EXPECT_EQ(FirstShowFaultOf(kPopup, GetParam().open, *view, menus), "");
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupFirstPaintTest, testing::ValuesIn(kPopupCases),
                         [](const testing::TestParamInfo<BoxCase>& info)
                         { return std::string(info.param.name); });

// The check itself: a box whose paint does not reach the screen is caught, and passes once it does.
TEST(ScreenPaintTest, ABoxWhosePaintHasNotReachedTheScreenIsCaught)
{
    QMessageBox box;
    box.setText(QStringLiteral("A box that paints late"));
    // Nothing paints it while its updates are off.
    box.setUpdatesEnabled(false);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_NE(screenpaint::Fault(box), "");
    box.setUpdatesEnabled(true);
    std::string fault;
    EXPECT_TRUE(PumpUntil([&] { return (fault = screenpaint::Fault(box)).empty(); })) << fault;
}

// A box first shown partly under another window is judged where the screen shows it: the part the
// window above covers, text included, is not its fault.
TEST(ScreenPaintTest, ABoxIsJudgedOnlyWhereNoWindowAboveItCoversIt)
{
    QMessageBox box;
    box.setText(QStringLiteral("A box under another window, its text covered"));
    QWidget above(nullptr, Qt::FramelessWindowHint);
    above.setStyleSheet(QStringLiteral("background: #20c040"));
    // The server stacks the window made later above the other one.
    box.winId();
    above.winId();
    box.adjustSize();
    box.move(box.screen()->geometry().center() - box.rect().center());
    above.setGeometry(QRect(box.geometry().center() - QPoint(box.width() / 4, box.height() / 2),
                            QSize(box.width() / 2, box.height())));
    above.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&above));
    box.show();
    std::optional<FirstShow> show;
    ASSERT_TRUE(PumpUntil([&] { return (show = FirstShows::Instance().Of(box)).has_value(); }));
    ASSERT_TRUE(screenpaint::CoveredFromAbove(box).intersects(box.geometry())) << "nothing covers the box";
    EXPECT_EQ(show->Report(), "");
}

// The check of the check: a box and a menu of the test's own over the main window, each painted at
// its first expose or only by an event after it, looked at as the program's are.
constexpr char kTestText[] = "A window of the test";

template <bool Late> void OpenTestBox(CKVR6View& view, ScriptedMenus&)
{
    QMessageBox box(QMessageBox::Warning, QString(), QString::fromLatin1(kTestText), QMessageBox::Ok,
                    view.window());
    if (Late)
        new LateFirstPaint(box);
    box.exec();
}

template <bool Late> void OpenTestMenu(CKVR6View& view, ScriptedMenus&)
{
    QMenu menu(view.window());
    menu.addAction(QString::fromLatin1(kTestText));
    if (Late)
        new LateFirstPaint(menu);
    menu.exec(view.window()->geometry().center());
}

using FirstPaintCheckTest = BoxFirstPaintTest;

// A late first paint fails, and the report names the window by its class and text although the
// window is gone when it is made; the same window painted at its first expose passes.
TEST_P(FirstPaintCheckTest, AFirstPaintAfterTheFirstExposeFails)
{
    struct Row
    {
        const char* what;
        const Shown& shown;
        Opener late;
        Opener atOnce;
        std::string reported;
    };
    const Row rows[] = {
        {"box", kBox, OpenTestBox<true>, OpenTestBox<false>,
         std::string("QMessageBox \"") + kTestText + "\""},
        {"menu", kPopup, OpenTestMenu<true>, OpenTestMenu<false>, std::string("QMenu \"") + kTestText + "\""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::string late = FirstShowFaultOf(row.shown, row.late, *view, menus);
        EXPECT_EQ(late.rfind(row.reported + ": ", 0), 0u) << late;
        EXPECT_EQ(FirstShowFaultOf(row.shown, row.atOnce, *view, menus), "");
    }
}

INSTANTIATE_TEST_SUITE_P(English, FirstPaintCheckTest, testing::Values(BoxCase{"English", 0, nullptr}),
                         [](const testing::TestParamInfo<BoxCase>& info)
                         { return std::string(info.param.name); });

// Every window laid out on a template, as the program opens it (a modal one looked at from inside
// its own loop).
using WindowFirstPaintTest = TemplateWindowTest;

TEST_P(WindowFirstPaintTest, TheWindowShowsItsPaintFromItsFirstShow)
{
    OpenAndCheck(std::get<0>(GetParam()),
                 [](QWidget& window, const WindowCase&) { EXPECT_EQ(FirstShowFault(window), ""); });
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFirstPaintTest, EveryTemplateWindowInBothLanguages(),
                         TemplateWindowName);
} // namespace

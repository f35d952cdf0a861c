// Every window and message box of the program shows its paint on a real X server from its first
// show, with no window manager: what the server holds in its area of the screen is what it paints.
// The boxes are the program's own (QMessageBox), opened from the main window, from each modeless
// window and from modal dialogs; the windows are every window laid out on a template, opened as the
// program opens them.

#include "ScreenPaint.h"
#include "TemplateWindows.h"

#include "BitButton.h"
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

#include <QMessageBox>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>

namespace
{
constexpr int kBound = 10000;

// Waits until the screen shows widget's paint; the last fault seen, empty once it shows. What the
// screen showed instead goes to the gallery, named after the test and the widget's class.
std::string WaitUntilShown(QWidget& widget)
{
    std::string fault;
    QImage screen;
    PumpUntil([&] { return (fault = screenpaint::Fault(widget, &screen)).empty(); }, kBound);
    if (!fault.empty() && !screen.isNull())
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        QString name =
            QStringLiteral("first-paint-%1-%2-%3")
                .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()),
                     QString::fromLatin1(widget.metaObject()->className()));
        SaveToGallery(screen, name.replace(QLatin1Char('/'), QLatin1Char('-')));
    }
    return fault;
}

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
    // Opens the box as the program does; a box that waits for its answer is open while this runs.
    std::function<void(CKVR6View&, ScriptedMenus&)> open;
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

void ClearAllDelays(CKVR6View& view, ScriptedMenus&)
{
    view.OpenDelayWindow();
    CDelayDlg* delay = view.DelayWindow();
    ASSERT_NE(delay, nullptr);
    ASSERT_EQ(WaitUntilShown(*delay), "");
    QTest::mouseClick(Child<CBitButton>(*delay, CDelayDlg::kClearAllId), Qt::LeftButton);
}

// A box over a window that has none of its own: the port's box with that window as its parent.
void BoxOver(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(WaitUntilShown(*window), "");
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
    ASSERT_EQ(WaitUntilShown(*popup), "");
    menus.Pick({CSourceChangeDlg::kFirstMenuCommand + 2});
    QTest::mouseClick(popup->PresetButton(1), Qt::LeftButton);
}

// The load dialog's own box: the delete of preset 1 from its slot menu asks first.
void DeleteFromLoadDialog(CKVR6View& view, ScriptedMenus& menus)
{
    WhenModal<CSourceLoadDlg>(
        [&menus](CSourceLoadDlg& dialog)
        {
            if (WaitUntilShown(dialog).empty())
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
            if (WaitUntilShown(dialog).empty())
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
    ASSERT_EQ(WaitUntilShown(*delay), "");
    // The box opens over the window the user works in.
    delay->activateWindow();
    ASSERT_TRUE(PumpUntil([delay] { return QApplication::activeWindow() == delay; }));
    Child<CNumSpin>(*delay, CDelayDlg::kMsSpinId)->SetPos(1000000);
}

const BoxCase kBoxCases[] = {
    {"MainWindowQuestion", 0, Click<CViewServices::kResetEq>},
    {"MainWindowNotice", 0, LoadRefusedFile},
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
        ASSERT_EQ(WaitUntilShown(*frame), "");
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
    std::string fault = "no box showed";
    QMessageBox* seen = nullptr;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (box == nullptr || !box->isVisible())
                             return;
                         // Any box after the first is answered at once.
                         if (seen != nullptr)
                         {
                             ADD_FAILURE() << "another box: " << box->text().toStdString();
                             box->reject();
                             return;
                         }
                         seen = box;
                         fault = WaitUntilShown(*box);
                         box->reject();
                     });
    timer.start();
    GetParam().open(*view, menus);
    EXPECT_TRUE(PumpUntil([&] { return seen != nullptr && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(fault, "") << (seen != nullptr ? seen->text().toStdString() : std::string());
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
    EXPECT_EQ(WaitUntilShown(*box), "") << box->text().toStdString();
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
    ASSERT_EQ(WaitUntilShown(*popup), "");
    QTest::mouseClick(popup->PresetButton(1), Qt::LeftButton);
}

void LoadDialogSlotMenu(CKVR6View& view, ScriptedMenus&)
{
    WhenModal<CSourceLoadDlg>(
        [](CSourceLoadDlg& dialog)
        {
            if (WaitUntilShown(dialog).empty())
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
    ASSERT_EQ(WaitUntilShown(*view.MixWindow()), "");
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
    std::string fault = "no popup showed";
    QWidget* seen = nullptr;
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         QWidget* popup = QApplication::activePopupWidget();
                         if (seen != nullptr || popup == nullptr || !popup->isVisible())
                             return;
                         seen = popup;
                         fault = WaitUntilShown(*popup);
                         popup->close();
                     });
    timer.start();
    GetParam().open(*view, menus);
    EXPECT_TRUE(PumpUntil([&] { return seen != nullptr && QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(fault, "") << (seen != nullptr ? seen->metaObject()->className() : "");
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
    EXPECT_EQ(WaitUntilShown(box), "");
}

// Every window laid out on a template, as the program opens it (a modal one looked at from inside
// its own loop).
using WindowFirstPaintTest = TemplateWindowTest;

TEST_P(WindowFirstPaintTest, TheWindowShowsItsPaintFromItsFirstShow)
{
    OpenAndCheck(std::get<0>(GetParam()),
                 [](QWidget& window, const WindowCase&) { EXPECT_EQ(WaitUntilShown(window), ""); });
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFirstPaintTest, EveryTemplateWindowInBothLanguages(),
                         TemplateWindowName);
} // namespace

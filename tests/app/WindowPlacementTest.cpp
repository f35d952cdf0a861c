// Every window the main window places lies wholly on the screen it opens on, whether the main
// window stands where the program puts it or where the user dragged it; where the window's own
// place (beside CH1, under its button, centred over the main window) lies on that screen, the
// window takes exactly that place. The real window over the simulated amplifier, on a small and a
// wide screen (TwoScreens.h).

#include "MainViewFixture.h"
#include "TwoScreens.h"

#include "ComBoxBtn.h"
#include "DelayDlg.h"
#include "DropWnd.h"
#include "LimiterDlg.h"
#include "MessageBoxPort.h"
#include "PopupMenuPort.h"
#include "SourceChangeDlg.h"
#include "hLinkDialog.h"

#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <sstream>

namespace
{
// Where the main window stands: its top-left corner from the screen's.
struct FramePlace
{
    const char* name;
    QPoint corner;
};

// Where a window went, and its own places in the order it tries them: the first of them that lies
// wholly on the screen is the one it must take.
struct Placed
{
    QRect got;
    std::vector<QRect> own;
};

std::string Text(const QRect& r)
{
    std::ostringstream text;
    text << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return text.str();
}

QRect Below(const QRect& anchor, int gap, const QSize& size)
{
    return {QPoint(anchor.x(), anchor.y() + anchor.height() + gap), size};
}

QRect Above(const QRect& anchor, int gap, const QSize& size)
{
    return {QPoint(anchor.x(), anchor.y() - gap - size.height()), size};
}

QRect CentredOver(const QRect& owner, const QSize& size)
{
    return {QPoint(owner.x() + (owner.width() - size.width()) / 2,
                   owner.y() + (owner.height() - size.height()) / 2),
            size};
}

class WindowPlacementTest : public MainViewFixture
{
protected:
    using Opener = Placed (WindowPlacementTest::*)();

    void SetUp() override
    {
        MainViewFixture::SetUp();
        const QList<QScreen*> screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2);
        ASSERT_EQ(screens[0]->availableGeometry(), kSmallScreen);
        ASSERT_EQ(screens[1]->availableGeometry(), kWideScreen);
    }

    // Opens every window the main window places, with the main window at each place on screen.
    void CheckEveryWindow(const QRect& screen, std::initializer_list<FramePlace> places)
    {
        OpenLive();
        const struct
        {
            const char* name;
            Opener open;
        } windows[] = {
            {"delay window", &WindowPlacementTest::DelayWindow},
            {"mix window", &WindowPlacementTest::MixWindow},
            {"link popup", &WindowPlacementTest::LinkPopup},
            {"quick-select popup", &WindowPlacementTest::QuickSelectPopup},
            {"slope list", &WindowPlacementTest::SlopeList},
            {"main menu", &WindowPlacementTest::MainMenu},
            {"message box", &WindowPlacementTest::MessageBox},
            {"connection failure box", &WindowPlacementTest::FailureBox},
            {"transfer popup", &WindowPlacementTest::TransferPopup},
        };
        for (const FramePlace& place : places)
        {
            frame->move(screen.topLeft() + place.corner);
            QApplication::processEvents();
            for (const auto& window : windows)
                Check(screen, (this->*window.open)(), std::string(place.name) + ", " + window.name);
        }
    }

    static void Check(const QRect& screen, const Placed& placed, const std::string& what)
    {
        EXPECT_TRUE(screen.contains(placed.got))
            << what << ": at " << Text(placed.got) << ", off the screen " << Text(screen);
        for (const QRect& own : placed.own)
        {
            if (!screen.contains(own))
                continue;
            EXPECT_EQ(Text(placed.got), Text(own)) << what << ": its own place lies on the screen";
            return;
        }
    }

    QRect Global(int id) const
    {
        const QWidget* control = view->Control(id);
        return {control->mapToGlobal(QPoint(0, 0)), control->size()};
    }

    // 80 pixels left of CH1 at its bottom edge.
    Placed DelayWindow()
    {
        QTest::mouseClick(At<QWidget>(7146), Qt::LeftButton);
        QPointer<CDelayDlg> window = view->DelayWindow();
        if (window == nullptr)
            return {};
        const QRect ch1 = Global(6703);
        const Placed placed{
            window->geometry(),
            {QRect(ch1.left() - 80, ch1.top() + ch1.height(), window->GetWidth(), window->GetHeight())}};
        window->OnCloseButton();
        EXPECT_TRUE(PumpUntil([&] { return window.isNull(); }));
        return placed;
    }

    // 120 pixels right of CH1 and 25 below it.
    Placed MixWindow()
    {
        QTest::mouseClick(At<QWidget>(3418), Qt::LeftButton);
        QPointer<CLimiterDlg> window = view->MixWindow();
        if (window == nullptr)
            return {};
        const QRect ch1 = Global(6703);
        const Placed placed{window->geometry(),
                            {QRect(ch1.left() + 120, ch1.top() + ch1.height() + 25, window->GetWidth(),
                                   window->GetHeight())}};
        window->OnCloseButton();
        EXPECT_TRUE(PumpUntil([&] { return window.isNull(); }));
        return placed;
    }

    // Under CH1's link button, or over it.
    Placed LinkPopup()
    {
        QTest::mouseClick(At<QWidget>(1952), Qt::LeftButton);
        const ChLinkDialog* popup = view->LinkPopup();
        if (popup == nullptr)
            return {};
        const QRect button = Global(1952);
        const Placed placed{popup->geometry(),
                            {Below(button, 0, popup->size()), Above(button, 0, popup->size())}};
        QTest::mouseClick(At<QWidget>(1952), Qt::LeftButton);
        EXPECT_EQ(view->LinkPopup(), nullptr);
        return placed;
    }

    // Two pixels under its button, or over it.
    Placed QuickSelectPopup()
    {
        view->OnSourcePopupButton();
        auto* popup = qobject_cast<CSourceChangeDlg*>(view->m_pSourceChangeDlg.data());
        if (popup == nullptr)
            return {};
        const QRect button = Global(8805);
        const Placed placed{popup->geometry(),
                            {Below(button, 2, popup->size()), Above(button, 2, popup->size())}};
        popup->Close();
        EXPECT_TRUE(PumpUntil([this] { return view->m_pSourceChangeDlg == nullptr; }));
        return placed;
    }

    // Under the high-pass slope list, over its bottom edge by a pixel, or over the button.
    Placed SlopeList()
    {
        auto* list = At<CComBoxBtn>(5511);
        QTest::mouseClick(list, Qt::LeftButton);
        CDropWnd* popup = list->Popup();
        if (popup == nullptr || !popup->isVisible())
            return {};
        const QRect button = Global(5511);
        const Placed placed{popup->geometry(),
                            {Below(button, -1, popup->size()), Above(button, 0, popup->size())}};
        popup->hide();
        return placed;
    }

    // Where the window stands that run opens and waits for (a menu, a modal box); it is closed as
    // soon as it is open.
    static QRect WhileOpen(const std::function<void()>& run)
    {
        QRect got;
        QTimer::singleShot(0,
                           [&got]
                           {
                               QWidget* window = QApplication::activePopupWidget();
                               if (window == nullptr)
                                   window = QApplication::activeModalWidget();
                               if (window != nullptr)
                               {
                                   got = window->geometry();
                                   window->close();
                               }
                           });
        run();
        return got;
    }

    // The program's own menu (a QMenu) 10 pixels left of the menu button and 5 below it.
    Placed MainMenu()
    {
        PopupMenuPort::Install(nullptr);
        const QRect got = WhileOpen([this] { QTest::mouseClick(At<QWidget>(2065), Qt::LeftButton); });
        PopupMenuPort::Install(&menus);
        const QRect button = Global(2065);
        const QRect at(button.left() - 10, button.top() + button.height() + 5, 0, 0);
        return {got, {Below(at, 0, got.size()), Above(at, 0, got.size())}};
    }

    // The program's own box (a QMessageBox) over the main view, centred over the main window.
    Placed MessageBox()
    {
        MessageBoxPort::Install(nullptr);
        const QRect got = WhileOpen(
            [this] {
                ShowMessageBox(QStringLiteral("unable to connect"), MessageBoxPort::Ok,
                               MessageBoxPort::NoIcon, view);
            });
        MessageBoxPort::Install(&boxes);
        return {got, {CentredOver(frame->geometry(), got.size())}};
    }

    // The connection failure's box (a QMessageBox the program does not wait for), centred over the
    // main window; the view withdraws it.
    Placed FailureBox()
    {
        MessageBoxPort::Install(nullptr);
        view->ShowConnectFailure();
        const auto standing = []
        {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto box = std::find_if(windows.begin(), windows.end(),
                                          [](const QWidget* window)
                                          { return window->inherits("QMessageBox") && window->isVisible(); });
            return box != windows.end() ? *box : nullptr;
        };
        const QWidget* box = standing();
        const QRect got = box != nullptr ? box->geometry() : QRect();
        view->WithdrawConnectFailure();
        EXPECT_TRUE(PumpUntil([&] { return standing() == nullptr; })) << "the withdrawn box goes";
        MessageBoxPort::Install(&boxes);
        return {got, {CentredOver(frame->geometry(), got.size())}};
    }

    // Centred over the main view.
    Placed TransferPopup()
    {
        view->ShowTransferPopup(6, 1);
        const QRect got = g_TransferDlg->geometry();
        view->HideTransferPopup();
        return {got, {CentredOver(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()), got.size())}};
    }
};
} // namespace

TEST_F(WindowPlacementTest, OnASmallScreen)
{
    // The main window is larger than the screen: the program puts it at the top-left corner, and
    // the user drags it to see its right and bottom parts, or down.
    CheckEveryWindow(kSmallScreen, {{"where the program puts it", QPoint(0, 0)},
                                    {"dragged to show its right end", QPoint(1024 - 1284, 600 - 669)},
                                    {"dragged down", QPoint(0, 120)}});
}

TEST_F(WindowPlacementTest, OnAWideScreen)
{
    const QPoint centred((1400 - 1284) / 2, (800 - 669) / 2);
    CheckEveryWindow(kWideScreen, {{"centred", centred},
                                   {"at the top-left corner", QPoint(0, 0)},
                                   {"at the bottom-right corner", QPoint(1400 - 1284, 800 - 669)},
                                   {"in the middle", QPoint(90, 40)}});
}

/*
 * Sets up the frameless, fixed-size main window around the child frame and centres it on the
 * primary screen's available area at creation. Its mask stays a rectangle inset from its edges
 * after every resize and window-state change. Each screen, including ones added later, reports
 * geometry changes to OnDisplayChange, which puts the window back at 0,0 at its fixed size. On
 * close, the main view's communication thread is stopped and its editor windows are closed before
 * the base class handles the event.
 */
#include "MainFrm.h"

#include "ChildFrm.h"
#include "DataDefine.h"
#include "KVR6View.h"
#include "ScreenPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint)
{
    PreCreateWindow();
    m_Child = new CChildFrame(this);
    setCentralWidget(m_Child);
    OnCreate();
    // The screens a window can land on report their changes of resolution here.
    const auto follow = [this](QScreen* screen)
    { connect(screen, &QScreen::geometryChanged, this, &CMainFrame::OnDisplayChange); };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    // Screens attached after start-up are connected through the same lambda.
    connect(qApp, &QGuiApplication::screenAdded, this, follow);
}

void CMainFrame::PreCreateWindow()
{
    setGeometry(0, 0, kWidth, kHeight);
    setFixedSize(kWidth, kHeight);
}

void CMainFrame::OnCreate()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(CentredPosition(screen->availableGeometry(), size()));
}

QPoint CMainFrame::CentredPosition(const QRect& area, const QSize& size)
{
    return ScreenPlacement::CentredOver(area, size, area).topLeft();
}

QRect CMainFrame::RegionRect() const
{
    return QRect(QPoint(0, 0), size()).adjusted(kRegionInset, kRegionInset, -kRegionInset, -kRegionInset);
}

void CMainFrame::OnSize()
{
    // The title shows on the task bar only.
    if (!isMinimized())
        setWindowTitle(QString::fromLatin1(g_ProductTitle));
    // For a 1284 x 669 window with an inset of 2, the mask is the rectangle at 2,2 measuring 1280
    // x 665.
    setMask(QRegion(RegionRect()));
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    OnSize();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        OnSize();
}

void CMainFrame::OnDisplayChange()
{
    setGeometry(0, 0, kWidth, kHeight);
    move(0, 0);
    show();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (auto* view = dynamic_cast<CKVR6View*>(g_MainView))
    {
        // The communication thread is stopped before the editor windows are closed.
        view->StopCommThread(0);
        // The editor windows go with the main window, not after it.
        view->OnMixDlgClosed();
        view->OnDelayWindowClosed();
    }
    QMainWindow::closeEvent(event);
}

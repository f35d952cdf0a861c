#pragma once

// The program's window: borderless and captionless, 1284 x 669 pixels, shaped by a region 2
// pixels inside its rectangle. It holds the one child frame with the main view, whose own
// pictures draw the whole surface (title area, minimise and close buttons included); the frame
// fixes the size and shape and takes part in shutdown.

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>

class CChildFrame;

class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1284;
    static constexpr int kHeight = 669;
    static constexpr int kRegionInset = 2;

    explicit CMainFrame(QWidget* parent = nullptr);

    CChildFrame* ChildFrame() const { return m_Child; }
    // A display change puts the window back at the screen's top-left corner at its size.
    void OnDisplayChange();
    // The window region in window coordinates.
    QRect RegionRect() const;

    // Where a window of size goes when centred on area: centred, then pushed back inside, the
    // left and top edges winning when the window is larger than the area.
    static QPoint CentredPosition(const QRect& area, const QSize& size);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PreCreateWindow();
    void OnCreate();
    void OnSize();

    CChildFrame* m_Child = nullptr;
};

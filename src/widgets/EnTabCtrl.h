#pragma once

// The program's tab look: tabs filled with a vertical gradient, light and dark edges, tabs 0, 3, 4
// and 9 edged differently (the main view groups its tabs around the spacer tab 3), red text on the
// selected tab and light grey on the others. The look flags are one value for every instance and
// take effect at each instance's next paint.

#include "BaseTabCtrl.h"
#include "TextFit.h"

#include <QFont>

class CEnTabCtrl : public CBaseTabCtrl
{
    Q_OBJECT
public:
    enum LookFlag : unsigned
    {
        kCustomEdges = 1,
        kColouredTabs = 2,
        kLighterSelection = 4,
        kGradient = 8,
        kUnselectedEdges = 16,
    };

    // What a tab's picture takes from the left of its text room.
    static constexpr int kImageRoom = 19;

    explicit CEnTabCtrl(QWidget* parent = nullptr);

    static void EnableCustomLook(bool enable, unsigned flags);
    static unsigned LookFlags() { return s_LookFlags; }
    // The gradient needs at least 16 bits per pixel; the program asks the screen, tests may say.
    static void SetDisplayDepth(int bitsPerPixel) { s_DepthOverride = bitsPerPixel; }

    // Each channel times f, truncated; f is taken within 0..1.
    static QColor Darken(const QColor& colour, float f);
    // Each channel times f, truncated and at most 255; f below 1 is taken as 1.
    static QColor Lighten(const QColor& colour, float f);

    int LastDrawnTab() const { return m_LastDrawn; }
    QColor TabFillColor(bool selected) const override;
    QColor TabTextColor(bool selected) const override;

protected:
    bool event(QEvent* event) override;
    void DrawItem(const TabDrawRecord& record) override;
    void DrawPaneEdge(const TabDrawRecord& record) override;
    void DrawTabEdge(const TabDrawRecord& record) override;

private:
    bool Has(unsigned flag) const { return (s_LookFlags & flag) != 0; }
    int DisplayDepth() const;
    void FillTab(QPainter& painter, const QRect& tab, bool selected) const;
    FittedText TabText(QRect tab, int item, bool selected) const;
    void DrawText(QPainter& painter, const QRect& tab, int item, bool selected) const;

    static unsigned s_LookFlags;
    static int s_DepthOverride;
    int m_LastDrawn = 3;
    QFont m_TabFont;
};

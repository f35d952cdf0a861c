#pragma once

// A button with a skin of up to six pictures (normal, down, over, disabled, focus and a mask),
// copied, stretched or tiled, where the mask cuts the button into its shape and the masked-out
// pixels show what lies behind. Without a skin it shows the button face with its caption. It can
// act as a check box or as a radio button (checking one clears the others of its group) and can
// post UM_SKIN_REPEAT (control id, repeat value) to its parent every 200 ms while held. Its tooltip
// is a window of its own, in its own colours, shown when the pointer rests on the button.

#include "TextFit.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QTimer>

class QLabel;

class CxSkinButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Kind
    {
        kPushButton = 0,
        kCheckBox = 2,
        kRadioButton = 4,
    };
    enum DrawMode
    {
        kCopy = 0,
        kStretch = 1,
        kTile = 2,
    };
    static constexpr int kRepeatIntervalMs = 200;
    // How long the pointer rests on the button before its tooltip shows.
    static constexpr int kToolTipDelayMs = 500;

    struct Skin
    {
        QImage normal, down, over, disabled, focus, mask;
    };

    explicit CxSkinButton(int controlId = 0, Kind kind = kPushButton, QWidget* parent = nullptr);

    // Pictures by art id, 0 for none; a disabled id of 0 takes the normal picture.
    void SetSkin(int normal, int down, int over, int disabled, int focus, int mask, int drawMode, int border,
                 int focusMargin);
    void SetSkin(const Skin& skin, int drawMode, int border, int focusMargin);
    // Returns the previous colour; the next paint uses the new one.
    QColor SetTextColor(const QColor& colour);
    // The first call makes the tooltip; later calls replace its text.
    void SetToolTipText(const QString& text);
    // Only a tooltip that exists takes colours.
    void SetToolTipColor(const QColor& text, const QColor& back);
    void EnableRepeat(qintptr value);
    bool IsRepeatTimerActive() const { return m_RepeatTimer.isActive(); }
    void SetCheck(int check);
    int GetCheck() const { return m_Checked ? 1 : 0; }
    void ClearCheck();
    void ReleaseButton();
    // Radio buttons of one parent with the same group number clear each other.
    void SetGroup(int group) { m_Group = group; }
    int Group() const { return m_Group; }

    Kind GetKind() const { return m_Kind; }
    bool IsHovering() const { return m_Hover; }
    bool IsCaptured() const { return m_Captured; }
    int GetDrawMode() const { return m_DrawMode; }
    int GetBorder() const { return m_Border; }
    // The tooltip window, none before the first SetToolTipText.
    QLabel* ToolTipWindow() const { return m_ToolTip; }
    // The region the mask cuts out; empty when the button is rectangular.
    QRegion WindowRegion() const { return m_Region; }

    // The caption as the next paint draws it, fitted inside the focus margin.
    FittedText Caption() const;

    // The shape of a mask: every pixel whose colour is not transparent, as one-pixel-high runs.
    static QRegion RegionFromMask(const QImage& mask, const QColor& transparent);
    // Repeats image from the top-left corner of target, cutting the last row and column.
    static void Tile(QPainter& painter, const QImage& image, const QRect& target);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const QImage& FaceImage(bool pressedLook) const;
    void DrawFace(QPainter& painter, const QImage& image) const;
    void DrawCaption(QPainter& painter, bool pressedLook);
    void UncheckGroup();
    void OnRepeat();
    void RestToolTip(const QPoint& globalPointer);
    void ShowToolTip();
    void HideToolTip();

    Kind m_Kind;
    bool m_Checked = false;
    bool m_Hover = false;
    bool m_Captured = false;
    int m_Group = 0;
    Skin m_Skin;
    int m_FocusMargin = 0;
    QColor m_TextColour{0, 0, 0};
    QColor m_HoverTextColour{255, 0, 0};
    QRegion m_Region;
    // Edges on from the start: the start page's buttons never get a skin and would otherwise
    // show as flat grey fields.
    int m_Border = 1;
    int m_DrawMode = kStretch;
    QFont m_CaptionFont;
    bool m_Repeat = false;
    qintptr m_RepeatValue = 0;
    QTimer m_RepeatTimer;
    QLabel* m_ToolTip = nullptr;
    QTimer m_ToolTipTimer;
    QPoint m_ToolTipPointer;
    // A press ends the tooltip until the pointer comes onto the button again.
    bool m_ToolTipDismissed = false;
};

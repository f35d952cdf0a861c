#pragma once

// The skinned fader: a channel (track) picture and a thumb picture, each with an optional
// highlighted twin shown while the slider has the focus or is dragged. It keeps an integer position
// in a range, counted from the top (vertical) or the left (horizontal), and posts the position to
// its parent: UM_SLIDER_MOVING at most every 50 ms while the mouse moves it and on focus gain,
// UM_SLIDER_MOVED when a press ends and after every key and wheel step. The wParam is the control
// id, the lParam the position (not the value).
//
// It is also the gain control that follows an equaliser band dragged on the response graph.

#include "Filter.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QRgb>
#include <QWidget>

class CNumEdit;
struct UserMessage;

class CBitmapSlider : public QWidget, public BandGainFollower
{
    Q_OBJECT
public:
    // Take the transparent colour from the picture's own pixel at (x, y).
    static constexpr QRgb kColourFromPixel = 0xFF000000;

    explicit CBitmapSlider(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum, bool redraw);
    void SetPos(int position);
    int GetPos() const { return m_Pos; }
    // Drawn at once.
    void SetValue(int value) override;
    // The same value, drawn at the next paint together with whatever else changed: for loads that
    // set many faders in one go.
    void ShowValue(int value);
    int GetValue() const { return m_Inverted ? m_Pos : m_Max - m_Pos; }
    // The band bound to the slider tells it its frequency; only the position's clamp matters here.
    void SetFreq(int frequency);
    void SetInverted(bool flag) { m_Inverted = flag; }
    void SetReverseArrowKeys(bool flag) { m_ReverseArrows = flag; }
    void SetVertical(bool flag) { m_Vertical = flag; }
    void SetPage(int page) { m_Page = page; }
    void SetMargin(int left, int top, int right, int bottom);
    // Pictures by art id; id 0 forgets the part's pictures. False when a picture is missing.
    bool SetBitmapChannel(int id, int activeId, bool transparent, QRgb colour, int x, int y);
    bool SetBitmapThumb(int id, int activeId, bool transparent, QRgb colour, int x, int y);
    // The same with the pictures themselves; a null active picture means none.
    bool SetChannelImages(const QImage& image, const QImage& active, bool transparent, QRgb colour, int x,
                          int y);
    bool SetThumbImages(const QImage& image, const QImage& active, bool transparent, QRgb colour, int x,
                        int y);
    void SetBuddyEdit(CNumEdit* edit);
    void SetActive(bool on);
    bool IsActiveLook() const { return m_ActiveLook; }
    bool IsDragging() const { return m_Dragging; }

    // Centre of the thumb along the axis for a position, and the position of a pixel.
    int ValueToPixel(int position) const;
    int PixelToValue(int pixel) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Moves the thumb to position, within the range; whether it must be drawn again.
    bool Place(int position);
    struct Part
    {
        QImage image;
        QImage active;
        bool loaded = false;
    };
    static QImage WithTransparency(const QImage& image, bool transparent, QRgb colour, int x, int y);
    void Post(const UserMessage& message);
    int Axis(const QPointF& point) const;
    int ClampedPointer(const QPointF& point) const;
    int Travel() const;
    int ThumbAlong() const { return m_Vertical ? m_ThumbHeight : m_ThumbWidth; }
    int StartMargin() const { return m_Vertical ? m_MarginTop : m_MarginLeft; }
    int EndMargin() const { return m_Vertical ? m_MarginBottom : m_MarginRight; }
    int ChannelAlong() const { return m_Vertical ? m_ChannelHeight : m_ChannelWidth; }
    bool StepForKey(int key);
    void PaintChannel(QPainter& painter, int centre) const;
    void PaintThumb(QPainter& painter, int centre) const;

    QPointer<CNumEdit> m_BuddyEdit;
    int m_Max = 100;
    int m_Min = 0;
    int m_Pos = 0;
    // The range changed without a redraw: the next position is drawn even if it is the same.
    bool m_RangeUnseen = false;
    int m_Page = 20;
    bool m_Inverted = false;
    bool m_ReverseArrows = false;
    int m_ChannelWidth = 0;
    int m_ChannelHeight = 0;
    int m_ThumbWidth = 0;
    int m_ThumbHeight = 0;
    int m_MarginLeft = 0;
    int m_MarginRight = 0;
    int m_MarginTop = 0;
    int m_MarginBottom = 0;
    int m_DragOffset = 0;
    bool m_Moved = false;
    bool m_Vertical = true;
    bool m_Dragging = false;
    bool m_ActiveLook = false;
    Part m_Channel;
    Part m_Thumb;
    QBasicTimer m_TrackTimer;
};

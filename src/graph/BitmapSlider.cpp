/*
 * Implements the skinned fader, which keeps an integer position clamped to [m_Min, m_Max] and
 * draws it as a channel picture with a thumb whose centre ValueToPixel derives from the position,
 * the margins and the thumb size. Every position change passes through Place, which clamps it and
 * reports whether a repaint is due; SetPos, SetValue and ShowValue differ only in how they map the
 * number and whether they repaint now or later. Mouse, wheel and key input move the position with
 * SetPos and tell the parent through Post. Pictures get their transparent colour cleared and are
 * cached in one static map shared by every slider.
 */
#include "BitmapSlider.h"

#include "ArtLibrary.h"
#include "ControlId.h"
#include "NumEdit.h"
#include "PostUserMessage.h"
#include "Tables.h"
#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <map>

namespace
{
// While the left button is held, UM_SLIDER_MOVING is posted on these ticks, and only if the
// position moved since the previous tick.
constexpr int kTrackIntervalMs = 50;
constexpr int kWheelNotch = 120;
} // namespace

CBitmapSlider::CBitmapSlider(QWidget* parent) : QWidget(parent)
{
    // Strong focus lets the slider take the focus by tab or click, so key steps reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void CBitmapSlider::SetRange(int minimum, int maximum, bool redraw)
{
    // The position is not re-clamped to the new range here; that happens at the next Place.
    if (minimum != m_Min || maximum != m_Max)
        m_RangeUnseen = true;
    m_Min = minimum;
    m_Max = maximum;
    if (redraw)
    {
        // The update below shows the new range at once, so the next Place need not force a
        // repaint.
        m_RangeUnseen = false;
        update();
    }
}

void CBitmapSlider::SetPos(int position)
{
    if (Place(position))
        update();
}

void CBitmapSlider::SetValue(int value)
{
    // Unless the slider is inverted, the value counts from the far end: with range 0..100,
    // SetValue(30) places the thumb at position 70.
    if (Place(m_Inverted ? value : m_Max - value))
        repaint();
}

void CBitmapSlider::ShowValue(int value)
{
    if (Place(m_Inverted ? value : m_Max - value))
        update();
}

void CBitmapSlider::SetFreq(int /*frequency*/)
{
    // Re-clamps the current position to the range and always schedules a repaint.
    Place(m_Pos);
    update();
}

// A channel loads every fader of the panel; only those whose thumb moves are drawn again.
bool CBitmapSlider::Place(int position)
{
    // For range 0..100, Place(130) gives 100 and Place(-5) gives 0.
    const int pos = std::max(std::min(position, m_Max), m_Min);
    const bool redraw = pos != m_Pos || m_RangeUnseen;
    m_Pos = pos;
    m_RangeUnseen = false;
    return redraw;
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom)
{
    m_MarginLeft = left;
    m_MarginTop = top;
    m_MarginRight = right;
    m_MarginBottom = bottom;
}

void CBitmapSlider::SetBuddyEdit(CNumEdit* edit)
{
    m_BuddyEdit = edit;
}

void CBitmapSlider::SetActive(bool on)
{
    if (on == m_ActiveLook)
        return;
    m_ActiveLook = on;
    update();
}

// ---- Pictures -----------------------------------------------------------------------------------

// The transparent colour's pixels become clear, so the thumb is drawn over the channel through
// its own shape.
QImage CBitmapSlider::WithTransparency(const QImage& image, bool transparent, QRgb colour, int x, int y)
{
    // The faders of a kind show the same pictures: each is made once and then shared, which
    // saves the window's start a pass over every fader's pixels and keeps one copy in memory.
    struct Key
    {
        qint64 image;
        bool transparent;
        QRgb colour;
        int x;
        int y;
        auto operator<=>(const Key&) const = default;
    };
    static std::map<Key, QImage> made;
    // Colour and point are zeroed for opaque pictures, so every opaque request for the same image
    // shares one cache entry.
    const Key key{image.cacheKey(), transparent, transparent ? colour : 0, transparent ? x : 0,
                  transparent ? y : 0};
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    // Kept premultiplied, the format the painter blends without converting on every paint.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (transparent)
    {
        // With kColourFromPixel, the key colour is read from the picture at (x, y) if that point
        // lies inside it; otherwise the colour is used as given.
        const QRgb keyColour = colour == kColourFromPixel && result.valid(x, y) ? result.pixel(x, y) : colour;
        for (int row = 0; row < result.height(); ++row)
        {
            QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(row));
            for (int col = 0; col < result.width(); ++col)
                if ((line[col] & 0xFFFFFF) == (keyColour & 0xFFFFFF))
                    line[col] = qRgba(0, 0, 0, 0);
        }
    }
    result.convertTo(QImage::Format_ARGB32_Premultiplied);
    return made.emplace(key, result).first->second;
}

bool CBitmapSlider::SetChannelImages(const QImage& image, const QImage& active, bool transparent, QRgb colour,
                                     int x, int y)
{
    // The part is cleared first, so a null picture leaves it unloaded.
    m_Channel = Part{};
    if (image.isNull())
        return false;
    m_Channel.image = WithTransparency(image, transparent, colour, x, y);
    if (!active.isNull())
        m_Channel.active = WithTransparency(active, transparent, colour, x, y);
    m_Channel.loaded = true;
    // Only the channel picture sets the widget's size and the lengths that Travel and ValueToPixel
    // use.
    m_ChannelWidth = image.width();
    m_ChannelHeight = image.height();
    resize(image.size());
    update();
    return true;
}

bool CBitmapSlider::SetThumbImages(const QImage& image, const QImage& active, bool transparent, QRgb colour,
                                   int x, int y)
{
    m_Thumb = Part{};
    if (image.isNull())
        return false;
    m_Thumb.image = WithTransparency(image, transparent, colour, x, y);
    if (!active.isNull())
        m_Thumb.active = WithTransparency(active, transparent, colour, x, y);
    m_Thumb.loaded = true;
    m_ThumbWidth = image.width();
    m_ThumbHeight = image.height();
    update();
    return true;
}

bool CBitmapSlider::SetBitmapChannel(int id, int activeId, bool transparent, QRgb colour, int x, int y)
{
    if (id == 0)
    {
        m_Channel = Part{};
        update();
        return true;
    }
    const QImage active = activeId != 0 ? ArtLibrary::Image(activeId) : QImage();
    // A missing highlighted picture clears the part and returns false without repainting; a
    // missing main picture makes SetChannelImages return false with the part cleared.
    if (activeId != 0 && active.isNull())
    {
        m_Channel = Part{};
        return false;
    }
    return SetChannelImages(ArtLibrary::Image(id), active, transparent, colour, x, y);
}

bool CBitmapSlider::SetBitmapThumb(int id, int activeId, bool transparent, QRgb colour, int x, int y)
{
    if (id == 0)
    {
        m_Thumb = Part{};
        update();
        return true;
    }
    const QImage active = activeId != 0 ? ArtLibrary::Image(activeId) : QImage();
    if (activeId != 0 && active.isNull())
    {
        m_Thumb = Part{};
        return false;
    }
    return SetThumbImages(ArtLibrary::Image(id), active, transparent, colour, x, y);
}

// ---- Geometry -----------------------------------------------------------------------------------

// Pixels the thumb's centre can travel; an empty or negative travel maps everything to the start.
int CBitmapSlider::Travel() const
{
    // Example: a vertical channel 200 pixels high, with top and bottom margins of 10 and a
    // 20-pixel thumb, gives 200 - 10 - 10 - 20 = 160.
    return ChannelAlong() - StartMargin() - EndMargin() - ThumbAlong();
}

int CBitmapSlider::ValueToPixel(int position) const
{
    const int start = StartMargin() + ThumbAlong() / 2;
    // An empty range puts every position at the start, which also avoids dividing by zero.
    if (m_Max == m_Min)
        return start;
    const double share = static_cast<double>(position - m_Min) / static_cast<double>(m_Max - m_Min);
    // With the example above and range 0..100, the start is 10 + 20/2 = 20, so position 25 gives
    // 20 + 160 × 0.25 = 60.
    return start + TruncToInt(Travel() * share);
}

int CBitmapSlider::PixelToValue(int pixel) const
{
    if (Travel() <= 0)
        return m_Min;
    // This is the inverse of ValueToPixel: pixel 60 gives (60 - 20)/160 = 0.25, so position 25.
    // The result is not clamped here; SetPos clamps it.
    const double along = static_cast<double>(pixel - StartMargin() - ThumbAlong() / 2) / Travel();
    return TruncToInt(m_Min + along * (m_Max - m_Min));
}

int CBitmapSlider::Axis(const QPointF& point) const
{
    return TruncToInt(m_Vertical ? point.y() : point.x());
}

int CBitmapSlider::ClampedPointer(const QPointF& point) const
{
    const int low = StartMargin() + ThumbAlong() / 2;
    const int high = ChannelAlong() - EndMargin() - ThumbAlong() / 2;
    // Subtracting the drag offset keeps the thumb at the spot where it was grabbed. The result is
    // held between the thumb centre's two ends, 20 and 180 in the example.
    return std::min(std::max(Axis(point) - m_DragOffset, low), high);
}

// ---- Messages -----------------------------------------------------------------------------------

void CBitmapSlider::Post(const UserMessage& message)
{
    // The parent receives the control id as wParam and the raw position as lParam.
    PostUserMessage(QPointer<QObject>(parent()), message, static_cast<WParam>(ControlId(this)), m_Pos);
}

bool CBitmapSlider::event(QEvent* event)
{
    // Another widget can post this message to hand the slider the focus. The highlighted look is
    // set here too, because focusInEvent does not run when the slider already has the focus.
    if (UserMessageEvent::From(event, UM_SLIDER_TAKE_FOCUS) != nullptr)
    {
        setFocus(Qt::OtherFocusReason);
        m_ActiveLook = true;
        update();
        return true;
    }
    return QWidget::event(event);
}

// ---- Mouse, wheel, keys -------------------------------------------------------------------------

void CBitmapSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_Dragging = true;
    const int centre = ValueToPixel(m_Pos);
    const int d = Axis(event->position()) - centre;
    // Only a press on the thumb holds it; a press beside it is a single step toward the pointer.
    m_DragOffset = std::abs(d) <= ThumbAlong() / 2 ? d : 0;
    const int c = ClampedPointer(event->position());
    // A press on the thumb subtracts its own offset, so c equals the centre and the drag begins. A
    // press elsewhere moves the thumb one step toward the pointer and ends the drag at once.
    if (c != centre)
    {
        SetPos(PixelToValue(c) < m_Pos ? m_Pos - 1 : m_Pos + 1);
        m_Dragging = false;
        m_Moved = true;
    }
    // The timer runs until release, even after a single-step press, so that m_Moved gets posted.
    m_TrackTimer.start(kTrackIntervalMs, this);
    update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_Dragging)
        return QWidget::mouseMoveEvent(event);
    const int c = ClampedPointer(event->position());
    // The position changes only when the clamped pointer lands on a different thumb centre.
    if (c != ValueToPixel(m_Pos))
    {
        SetPos(PixelToValue(c));
        m_Moved = true;
    }
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_Dragging = false;
    update();
    // UM_SLIDER_MOVED is posted on every release, even when nothing moved. Clearing m_Moved
    // afterwards keeps a late tick from posting UM_SLIDER_MOVING.
    Post(UM_SLIDER_MOVED);
    m_Moved = false;
    m_TrackTimer.stop();
}

void CBitmapSlider::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_TrackTimer.timerId())
        return QWidget::timerEvent(event);
    if (m_Moved)
    {
        Post(UM_SLIDER_MOVING);
        m_Moved = false;
    }
}

void CBitmapSlider::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Only a delta of exactly one notch steps the position: down moves it toward m_Max. Any wheel
    // event still posts UM_SLIDER_MOVED.
    if (delta == -kWheelNotch)
        SetPos(m_Pos + 1);
    else if (delta == kWheelNotch)
        SetPos(m_Pos - 1);
    Post(UM_SLIDER_MOVED);
    event->accept();
}

bool CBitmapSlider::StepForKey(int key)
{
    // Reversing the arrows flips only the arrow keys. Page keys always subtract or add m_Page (20
    // by default), and Home and End go to m_Min and m_Max.
    const int arrow = m_ReverseArrows ? -1 : 1;
    switch (key)
    {
    case Qt::Key_PageUp:
        SetPos(m_Pos - m_Page);
        return true;
    case Qt::Key_PageDown:
        SetPos(m_Pos + m_Page);
        return true;
    case Qt::Key_End:
        SetPos(m_Max);
        return true;
    case Qt::Key_Home:
        SetPos(m_Min);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        SetPos(m_Pos + arrow);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        SetPos(m_Pos - arrow);
        return true;
    default:
        return false;
    }
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event)
{
    // Every handled key posts UM_SLIDER_MOVED, even when clamping left the position unchanged.
    if (StepForKey(event->key()))
    {
        Post(UM_SLIDER_MOVED);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Focus --------------------------------------------------------------------------------------

void CBitmapSlider::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_BuddyEdit != nullptr)
        m_BuddyEdit->SetActive(true);
    m_ActiveLook = true;
    // Gaining the focus tells the parent the current position.
    Post(UM_SLIDER_MOVING);
    update();
}

void CBitmapSlider::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (m_BuddyEdit != nullptr)
        m_BuddyEdit->SetActive(false);
    m_ActiveLook = false;
    update();
}

// ---- Painting -----------------------------------------------------------------------------------

// With a highlighted channel the stretch from the start to the thumb is drawn highlighted.
void CBitmapSlider::PaintChannel(QPainter& painter, int centre) const
{
    if (!m_Channel.loaded)
        return;
    painter.drawImage(0, 0, m_Channel.image);
    if (m_Channel.active.isNull())
        return;
    // The highlighted channel is copied from the start up to the thumb centre: with a vertical
    // channel and a centre of 60, its top 60 rows.
    const QRect lit = m_Vertical ? QRect(0, 0, m_ChannelWidth, centre) : QRect(0, 0, centre, m_ChannelHeight);
    painter.drawImage(lit.topLeft(), m_Channel.active, lit);
}

void CBitmapSlider::PaintThumb(QPainter& painter, int centre) const
{
    if (!m_Thumb.loaded)
        return;
    const bool lit = !m_Thumb.active.isNull() && (m_Dragging || m_ActiveLook);
    // Across the axis the thumb stands at the margin; along it, the thumb is centred on centre.
    const QPoint at = m_Vertical ? QPoint(m_MarginLeft, centre - m_ThumbHeight / 2)
                                 : QPoint(centre - m_ThumbWidth / 2, m_MarginTop);
    painter.drawImage(at, lit ? m_Thumb.active : m_Thumb.image);
}

void CBitmapSlider::paintEvent(QPaintEvent* /*event*/)
{
    // Qt double-buffers the widget, so painting the channel first and the thumb over it never
    // shows a thumb-less frame; the parent's background shows where no channel is loaded.
    QPainter painter(this);
    // The centre is computed once, so the channel highlight and the thumb agree.
    const int centre = ValueToPixel(m_Pos);
    PaintChannel(painter, centre);
    PaintThumb(painter, centre);
}

#pragma once

// Flicker-free drawing through an off-screen picture. Built over a target painter and an area in
// the target's coordinates, it gives a painter on a QPixmap of that area that keeps the target's
// transform, so callers draw in the target's own coordinates; the finished picture is copied to
// the target in one step when the object goes (or at Flush). It starts from a copy of the target's
// pixels when the target is an image or pixmap and copyBackground is set; otherwise, and on a
// widget, whose pixels cannot be read back, from the target's background colour.
// A paged target (printer, PDF) gets no buffer: drawing goes straight onto the page.

#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <memory>

class CMemDC
{
public:
    // rect null: the target's clip box.
    CMemDC(QPainter& target, const QRect* rect = nullptr, bool copyBackground = false);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // Copies the picture to the target now; later drawing no longer reaches it.
    void Flush();

    QPainter* operator->() { return &Painter(); }
    QPainter& Painter();
    bool IsBuffering() const { return m_Buffering; }
    QRect Rect() const { return m_Rect; }
    // The buffer's area in the target's device pixels.
    QRect DeviceRect() const { return m_DeviceRect; }

    // The target's clip box in its logical coordinates: the user clip, else the system clip (the
    // area a paint event repaints), else the whole device.
    static QRect ClipBox(const QPainter& target);
    static bool IsPaged(const QPainter& target);

private:
    void CopyTargetPixels();
    void CopyBack();

    QPainter& m_Target;
    QRect m_Rect;
    QRect m_DeviceRect;
    bool m_Buffering;
    bool m_Flushed = false;
    QPixmap m_Buffer;
    std::unique_ptr<QPainter> m_Painter;
};

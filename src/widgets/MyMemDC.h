#pragma once

// The plain off-screen picture of one paint: it covers the target's clip box, moves its origin to
// the box's top-left corner and keeps no other transform; its owner paints every pixel. The
// picture is copied to the target when the object goes. A paged target gets no buffer.

#include <QPainter>
#include <QPixmap>
#include <QRect>

#include <memory>

class CMyMemDC
{
public:
    explicit CMyMemDC(QPainter& target);
    ~CMyMemDC();
    CMyMemDC(const CMyMemDC&) = delete;
    CMyMemDC& operator=(const CMyMemDC&) = delete;

    QPainter* operator->() { return &Painter(); }
    QPainter& Painter();
    bool IsBuffering() const { return m_Buffering; }
    QRect Rect() const { return m_Rect; }

private:
    QPainter& m_Target;
    QRect m_Rect;
    bool m_Buffering;
    QPixmap m_Buffer;
    std::unique_ptr<QPainter> m_Painter;
};

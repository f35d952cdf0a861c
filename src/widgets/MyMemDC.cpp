/*
 * Redirects one paint into an off-screen pixmap that covers the target's clip box and copies it
 * back on destruction. Painter() hands out the buffer's painter, or the target itself when the
 * target is paged.
 */
#include "MyMemDC.h"

#include "MemDC.h"

#include <QPaintDevice>

CMyMemDC::CMyMemDC(QPainter& target)
    : m_Target(target), m_Rect(CMemDC::ClipBox(target)), m_Buffering(!CMemDC::IsPaged(target))
{
    if (!m_Buffering)
        return;
    const qreal ratio = m_Target.device()->devicePixelRatioF();
    // Sized in device pixels, with the ratio set so the owner keeps drawing in logical
    // coordinates.
    m_Buffer = QPixmap(m_Rect.size() * ratio);
    m_Buffer.setDevicePixelRatio(ratio);
    // The owner paints every pixel; a defined start keeps a forgotten one from showing garbage.
    m_Buffer.fill(Qt::transparent);
    m_Painter = std::make_unique<QPainter>(&m_Buffer);
    // Shifts drawing so the clip box's top-left corner lands on the buffer's origin.
    m_Painter->translate(-m_Rect.x(), -m_Rect.y());
}

CMyMemDC::~CMyMemDC()
{
    if (!m_Buffering)
        return;
    // The buffer's painter has to end before the pixmap is drawn onto the target.
    m_Painter->end();
    m_Target.save();
    // Otherwise the target's own transform would move the copy away from the clip box.
    m_Target.resetTransform();
    m_Target.drawPixmap(m_Rect.topLeft(), m_Buffer);
    m_Target.restore();
}

QPainter& CMyMemDC::Painter()
{
    return m_Buffering ? *m_Painter : m_Target;
}

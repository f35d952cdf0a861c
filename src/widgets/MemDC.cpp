/*
 * The constructor chooses between buffering and drawing straight on a paged target; Painter hands
 * out whichever painter applies, and CopyBack, run by Flush or else by the destructor, puts the
 * buffer on the target once.
 */
#include "MemDC.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPaintEngine>

CMemDC::CMemDC(QPainter& target, const QRect* rect, bool copyBackground)
    : m_Target(target), m_Rect(rect != nullptr ? *rect : ClipBox(target)), m_Buffering(!IsPaged(target))
{
    if (!m_Buffering)
    {
        if (!copyBackground)
            m_Target.fillRect(m_Rect, m_Target.background().color());
        return;
    }
    m_DeviceRect = m_Target.transform().mapRect(QRectF(m_Rect)).toAlignedRect();
    const qreal ratio = m_Target.device()->devicePixelRatioF();
    // The pixmap holds the device rect at the device's pixel ratio: at ratio 2 a 50 by 30 area
    // gets 100 by 60 pixels.
    m_Buffer = QPixmap(m_DeviceRect.size() * ratio);
    m_Buffer.setDevicePixelRatio(ratio);
    m_Buffer.fill(m_Target.background().color());
    if (copyBackground)
        CopyTargetPixels();
    m_Painter = std::make_unique<QPainter>(&m_Buffer);
    // With a target translated by (10, 20) and area (0, 0, 50, 30), the device rect starts at (10,
    // 20), and the extra translation brings that point to the buffer's origin.
    m_Painter->setTransform(m_Target.transform() *
                            QTransform::fromTranslate(-m_DeviceRect.x(), -m_DeviceRect.y()));
    m_Painter->setFont(m_Target.font());
    m_Painter->setPen(m_Target.pen());
    m_Painter->setBrush(m_Target.brush());
    m_Painter->setBackground(m_Target.background());
}

CMemDC::~CMemDC()
{
    if (m_Buffering && !m_Flushed)
        CopyBack();
}

void CMemDC::Flush()
{
    if (!m_Buffering || m_Flushed)
        return;
    CopyBack();
    m_Flushed = true;
}

QPainter& CMemDC::Painter()
{
    return m_Buffering ? *m_Painter : m_Target;
}

void CMemDC::CopyTargetPixels()
{
    QPaintDevice* device = m_Target.device();
    if (device->devType() == QInternal::Image)
        m_Buffer = QPixmap::fromImage(static_cast<QImage*>(device)->copy(m_DeviceRect));
    else if (device->devType() == QInternal::Pixmap)
        m_Buffer = static_cast<QPixmap*>(device)->copy(m_DeviceRect);
}

void CMemDC::CopyBack()
{
    m_Painter->end();
    m_Target.save();
    m_Target.resetTransform();
    // Identity transform and Source mode put the buffer's pixels, alpha included, exactly on the
    // device rect, replacing what was there.
    m_Target.setCompositionMode(QPainter::CompositionMode_Source);
    m_Target.drawPixmap(m_DeviceRect.topLeft(), m_Buffer);
    m_Target.restore();
}

QRect CMemDC::ClipBox(const QPainter& target)
{
    if (target.hasClipping())
        return target.clipBoundingRect().toAlignedRect();
    // The system clip is given on the engine's device (a widget's window, or the picture a widget
    // is rendered into), which the device transform reaches.
    if (QPaintEngine* engine = target.paintEngine(); engine != nullptr && !engine->systemClip().isEmpty())
        return target.deviceTransform().inverted().mapRect(engine->systemClip().boundingRect());
    const QPaintDevice* device = target.device();
    return target.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
}

bool CMemDC::IsPaged(const QPainter& target)
{
    return dynamic_cast<const QPagedPaintDevice*>(target.device()) != nullptr;
}

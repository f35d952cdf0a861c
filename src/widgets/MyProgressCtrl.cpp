/*
 * Paints a progress bar from a background image and a fill image cropped from the left to the
 * share of the range that the position reaches. The position is atomic, so SetPos can run on any
 * thread; paintEvent reads it through FillWidth.
 */
#include "MyProgressCtrl.h"

#include "ArtLibrary.h"

#include <QMetaObject>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

CMyProgressCtrl::CMyProgressCtrl(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
}

void CMyProgressCtrl::SetBkBitmap(int id)
{
    m_BkId = id;
    m_Background = ArtLibrary::Image(id);
}

void CMyProgressCtrl::SetFillBitmap(int id)
{
    m_FillId = id;
    m_Fill = ArtLibrary::Image(id);
}

void CMyProgressCtrl::SetPos(int position)
{
    m_Position.store(position);
    // Off the bar's thread, a queued call runs update() on the bar's own thread, where the widget
    // may be repainted.
    if (QThread::currentThread() == thread())
        update();
    else
        QMetaObject::invokeMethod(
            this, [this] { update(); }, Qt::QueuedConnection);
}

bool CMyProgressCtrl::Reset()
{
    m_Position.store(0);
    return true;
}

int CMyProgressCtrl::FillWidth() const
{
    // Computed in 64 bits so that a range as wide as the whole int range does not overflow.
    const long long span = static_cast<long long>(maximum()) - minimum();
    if (span <= 0 || m_Fill.isNull())
        return 0;
    // Example: range 0..100, a 200-pixel fill and position 30 give 200 * 30 / 100 = 60 pixels;
    // position 150 gives 300, clamped to 200, and a position below the minimum clamps to 0.
    const double width = std::trunc(m_Fill.width() * (static_cast<double>(GetPos()) - minimum()) / span);
    return static_cast<int>(std::clamp(width, 0.0, static_cast<double>(m_Fill.width())));
}

void CMyProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_Background.isNull())
        painter.drawImage(QPoint(0, 0), m_Background);
    const int width = FillWidth();
    if (width > 0)
        painter.drawImage(QPoint(0, 0), m_Fill, QRect(0, 0, width, m_Fill.height()));
}

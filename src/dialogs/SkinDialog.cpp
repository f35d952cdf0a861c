/*
 * Gives every skinned dialog its painting, its key rule, its Tab rule and its mouse drag.
 * paintEvent fills the whole client area with the dialog colour and then draws the chosen picture
 * unscaled at the origin. keyPressEvent looks only at Enter, Return and Escape and lets any other
 * key through. The drag takes hold on a left press inside the band, moves the window on each mouse
 * move and ends on any button release.
 */
#include "SkinDialog.h"

#include "ArtLibrary.h"
#include "DataDefine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

const QColor CSkinDialog::kDialogColour(227, 228, 238);

CSkinDialog::CSkinDialog(QWidget* parent) : QDialog(parent)
{
    // Qt's automatic fill is off because paintEvent fills the background itself.
    setAutoFillBackground(false);
}

void CSkinDialog::SetBackground(int pictureId)
{
    m_Background = pictureId;
    update();
}

int CSkinDialog::ForLanguage(int englishId, int chineseId)
{
    return g_Language != 0 ? chineseId : englishId;
}

void CSkinDialog::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDialogColour);
    if (m_Background != 0)
        painter.drawImage(0, 0, ArtLibrary::Image(m_Background));
}

void CSkinDialog::keyPressEvent(QKeyEvent* event)
{
    const bool closingKey =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape;
    // Keys other than Enter, Return and Escape, and every key under the Default rule, get
    // QDialog's own handling.
    if (!closingKey || m_KeyRule == KeyRule::Default)
    {
        QDialog::keyPressEvent(event);
        return;
    }
    if (m_KeyRule == KeyRule::FocusThenKeep)
        setFocus(Qt::OtherFocusReason);
    event->accept();
}

bool CSkinDialog::focusNextPrevChild(bool next)
{
    // When Tab is turned off, returns false without asking QDialog, so the focus stays where it
    // is.
    return m_bTabMovesFocus && QDialog::focusNextPrevChild(next);
}

void CSkinDialog::SetDragBand(const QRect& band)
{
    m_DragBand = band;
    m_bDragging = false;
}

void CSkinDialog::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_DragBand.contains(point))
    {
        // The anchor is the press point in client coordinates: pressing at (20, 5) and then moving
        // to global (500, 300) puts the window at (480, 295).
        m_DragAnchor = point;
        m_bDragging = true;
    }
    QDialog::mousePressEvent(event);
}

void CSkinDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        move(event->globalPosition().toPoint() - m_DragAnchor);
    QDialog::mouseMoveEvent(event);
}

void CSkinDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of any button ends the drag.
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}

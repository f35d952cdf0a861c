#pragma once

// Holds a window's first paint back past its first expose: the window's updates are off while the
// program handles that expose, and an event posted from it turns them on, which paints the window.
// Such a window shows the user a stale area until that event comes; the first-paint check must
// catch it. Made before the window is shown, owned by the window.

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <QWindow>

class LateFirstPaint : public QObject
{
public:
    explicit LateFirstPaint(QWidget& window) : QObject(&window), m_Window(window)
    {
        window.setUpdatesEnabled(false);
        window.winId();
        window.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_Posted && static_cast<QWindow*>(watched)->isExposed())
        {
            m_Posted = true;
            QMetaObject::invokeMethod(
                &m_Window, [window = &m_Window] { window->setUpdatesEnabled(true); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_Window;
    bool m_Posted = false;
};

#pragma once

// The application of the X server tests: once it has delivered an expose of a window, and so the
// program has handled it, it tells FirstShows, which looks at what the server holds then; it also
// tells FirstShows when a window is hidden, so that its next show is looked at anew.

#include "FirstShows.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

class FirstShowApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool handled = QApplication::notify(receiver, event);
        if (event->type() == QEvent::Expose)
            if (const auto* handle = qobject_cast<QWindow*>(receiver))
                FirstShows::Instance().ExposeHandled(*handle);
        if (event->type() == QEvent::Hide)
            if (const auto* window = qobject_cast<QWidget*>(receiver);
                window != nullptr && window->isWindow())
                FirstShows::Instance().Hidden(*window);
        return handled;
    }
};

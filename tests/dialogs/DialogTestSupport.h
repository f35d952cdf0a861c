#pragma once

// What every dialog test program shares: finding a window's control by its id, writing a
// window's picture to the gallery (GalleryFolder.h), and driving a modal dialog from inside its
// own event loop.

#include "ControlId.h"
#include "DataDefine.h"
#include "GalleryFolder.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <type_traits>

// The child of parent with this control id, of type T; null when there is none.
template <typename T> T* Child(QWidget& parent, int id)
{
    for (T* child : parent.findChildren<T*>())
        if (ControlId(child) == id)
            return child;
    return nullptr;
}

// The same, failing the test when there is none.
template <typename T> T* ById(QWidget* window, int id)
{
    T* child = Child<T>(*window, id);
    if (child == nullptr)
        ADD_FAILURE() << "no control " << id;
    return child;
}

// name with the language of the moment after it: name_en or name_zh.
inline QString InLanguage(const QString& name)
{
    return name + (g_Language != 0 ? QStringLiteral("_zh") : QStringLiteral("_en"));
}

// Runs act on the modal dialog of type Dialog as soon as it is the active modal window, from
// inside that dialog's event loop; act takes the dialog (Dialog& or Dialog*) and must end it.
// Gives up after ten seconds. Call it before the code that opens the dialog.
template <class Dialog, class Action> void WhenModal(Action act)
{
    auto* timer = new QTimer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    timer->setInterval(2);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, act, deadline]() mutable
                     {
                         auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                         if (dialog == nullptr || !dialog->isVisible())
                         {
                             if (std::chrono::steady_clock::now() > deadline)
                             {
                                 timer->stop();
                                 timer->deleteLater();
                             }
                             return;
                         }
                         timer->stop();
                         timer->deleteLater();
                         if constexpr (std::is_invocable_v<Action&, Dialog&>)
                             act(*dialog);
                         else
                             act(dialog);
                     });
    timer->start();
}

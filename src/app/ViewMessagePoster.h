#pragma once

#include "LinkMessages.h"

#include <QObject>
#include <QPointer>

// Delivers the device layer's messages to the main view as the program's posted user messages,
// from whichever thread posts them. A message goes only to a live view.
class ViewMessagePoster : public MessagePoster
{
public:
    explicit ViewMessagePoster(QObject* view) : m_View(view) {}
    void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    QPointer<QObject> m_View;
};

#pragma once

#include "LinkMessages.h"

#include <QObject>
#include <QPointer>

// Delivers the device layer's messages to the main view as the program's posted user messages of
// the same names (both sides are built from one table), from whichever thread posts them, with
// the message's connection number as the event's tag. A message goes only to a live view.
class ViewMessagePoster : public MessagePoster
{
public:
    explicit ViewMessagePoster(QObject* view) : m_View(view) {}
    void Deliver(const LinkPost& post) override;

private:
    QPointer<QObject> m_View;
};

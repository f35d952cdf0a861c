#pragma once

// The Qt event that carries one user message with its two parameters.

#include "UserMessage.h"

#include <QEvent>

class UserMessageEvent : public QEvent
{
public:
    UserMessageEvent(const UserMessage& message, WParam wParam, LParam lParam);

    const UserMessage& Message() const { return m_Message; }
    WParam GetWParam() const { return m_WParam; }
    LParam GetLParam() const { return m_LParam; }
    bool Is(const UserMessage& message) const { return m_Message == message; }

    // The user message in event when it is one, else null.
    static const UserMessageEvent* From(const QEvent* event);
    // The same, only when it is that message.
    static const UserMessageEvent* From(const QEvent* event, const UserMessage& message);

private:
    UserMessage m_Message;
    WParam m_WParam;
    LParam m_LParam;
};

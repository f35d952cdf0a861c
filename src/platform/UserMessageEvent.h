#pragma once

// The Qt event that carries one user message with its two parameters, and the poster's tag:
// a number the poster attaches so that the receiver can tell which of its sessions the message
// belongs to (the device link puts the number of its connection there), 0 when it has none.

#include "UserMessage.h"

#include <QEvent>

#include <cstdint>

class UserMessageEvent : public QEvent
{
public:
    UserMessageEvent(const UserMessage& message, WParam wParam, LParam lParam, std::uint64_t tag = 0);

    const UserMessage& Message() const { return m_Message; }
    WParam GetWParam() const { return m_WParam; }
    LParam GetLParam() const { return m_LParam; }
    std::uint64_t Tag() const { return m_Tag; }
    bool Is(const UserMessage& message) const { return m_Message == message; }

    // The user message in event when it is one, else null.
    static const UserMessageEvent* From(const QEvent* event);
    // The same, only when it is that message.
    static const UserMessageEvent* From(const QEvent* event, const UserMessage& message);

private:
    UserMessage m_Message;
    WParam m_WParam;
    LParam m_LParam;
    std::uint64_t m_Tag;
};

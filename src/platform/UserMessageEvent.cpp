/*
 * Builds the posted event with the event type of its message and gives receivers a checked
 * downcast from a plain QEvent, which can also be narrowed to one message that is compared by
 * name.
 */
#include "UserMessageEvent.h"

UserMessageEvent::UserMessageEvent(const UserMessage& message, WParam wParam, LParam lParam,
                                   std::uint64_t tag)
    : QEvent(message.EventType()), m_Message(message), m_WParam(wParam), m_LParam(lParam), m_Tag(tag)
{
}

const UserMessageEvent* UserMessageEvent::From(const QEvent* event)
{
    // Only events in the User to MaxUser range can be user messages; the dynamic_cast then turns
    // away other custom events of that range.
    if (event == nullptr || event->type() < QEvent::User || event->type() > QEvent::MaxUser)
        return nullptr;
    return dynamic_cast<const UserMessageEvent*>(event);
}

const UserMessageEvent* UserMessageEvent::From(const QEvent* event, const UserMessage& message)
{
    const UserMessageEvent* userMessage = From(event);
    return userMessage != nullptr && userMessage->Is(message) ? userMessage : nullptr;
}

#include "PostUserMessage.h"

#include "UserMessageEvent.h"
#include "UserMessages.h"

#include <QCoreApplication>

#include <set>

namespace
{

// Claims each message number in Qt's event-type registry, so that no other code that asks Qt for
// a free user event type is handed one of ours.
void ReserveEventTypes()
{
    static const bool reserved = []
    {
        std::set<int> numbers;
        for (const UserMessage& message : kUserMessages)
            numbers.insert(message.EventType());
        for (int type : numbers)
            QEvent::registerEventType(type);
        return true;
    }();
    Q_UNUSED(reserved);
}

} // namespace

bool PostUserMessage(const QPointer<QObject>& receiver, const UserMessage& message, WParam wParam,
                     LParam lParam, std::uint64_t tag)
{
    ReserveEventTypes();
    QObject* target = receiver.data();
    if (target == nullptr)
        return false;
    QCoreApplication::postEvent(target, new UserMessageEvent(message, wParam, lParam, tag));
    return true;
}

bool SendUserMessage(const QPointer<QObject>& receiver, const UserMessage& message, WParam wParam,
                     LParam lParam)
{
    ReserveEventTypes();
    QObject* target = receiver.data();
    if (target == nullptr)
        return false;
    UserMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return true;
}

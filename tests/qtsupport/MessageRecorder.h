#pragma once

// A receiver that records every user message it gets, with the thread it arrived on.

#include "UserMessageEvent.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

struct RecordedMessage
{
    std::string name;
    int number = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    QThread* thread = nullptr;
    std::uint64_t tag = 0;
};

inline bool RecordUserMessage(QEvent* event, std::vector<RecordedMessage>& into)
{
    const UserMessageEvent* message = UserMessageEvent::From(event);
    if (message == nullptr)
        return false;
    into.push_back({std::string(message->Message().name), message->Message().Number(), message->GetWParam(),
                    message->GetLParam(), QThread::currentThread(), message->Tag()});
    return true;
}

class MessageRecorder : public QObject
{
public:
    using QObject::QObject;
    std::vector<RecordedMessage> messages;

    bool event(QEvent* event) override { return RecordUserMessage(event, messages) || QObject::event(event); }
};

// A plain widget that records the user messages its children post to it.
class RecordingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    std::vector<RecordedMessage> messages;

    bool event(QEvent* event) override { return RecordUserMessage(event, messages) || QWidget::event(event); }
};

// Runs the event loop until count messages are in, or the time is up.
inline bool WaitForMessages(const std::vector<RecordedMessage>& messages, std::size_t count,
                            int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (messages.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return messages.size() >= count;
}

#pragma once

// What the delay, mix-matrix and limiter window tests share: a dialog test view that also records
// the user messages the windows post to it, the model's messages (a spin refusing a value), and
// helpers to type into a field and wait for the amplifier's frames.

#include "DialogTestSupport.h"
#include "DialogTestView.h"
#include "MessageRecorder.h"

#include "ArtLibrary.h"
#include "MessageSink.h"
#include "NumEdit.h"
#include "UserMessage.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MessageTestView : public DialogTestView
{
public:
    MessageTestView()
    {
        SetMessageSink([this](const std::string& text) { modelMessages.push_back(text); });
    }
    ~MessageTestView() override { SetMessageSink(nullptr); }

    bool event(QEvent* event) override
    {
        return RecordUserMessage(event, messages) || DialogTestView::event(event);
    }

    // How many of message have arrived; the posted ones are delivered first.
    int Received(const UserMessage& message)
    {
        QCoreApplication::processEvents();
        int n = 0;
        for (const RecordedMessage& m : messages)
            if (m.name == message.name)
                ++n;
        return n;
    }

    std::vector<RecordedMessage> messages;
    std::vector<std::string> modelMessages;
};

// Shows the window and makes it active, so that fields take the focus; what the activation set
// off has been delivered when it returns.
inline bool ShowActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    const bool active = QTest::qWaitForWindowActive(window);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return active;
}

// Types text over the whole of a field and presses Enter, which the windows answer by moving the
// focus away: the field reads the text and reports.
inline void TypeAndEnter(CNumEdit* field, const QString& text)
{
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The frames the amplifier got since the mark that are writes of type 3 for one channel and code.
inline std::vector<SimFrame> OutputWrites(const DialogTestView& view, int channel, int code)
{
    std::vector<SimFrame> found;
    for (const SimFrame& f : view.FramesSinceMark())
        if (f.kind == 0xB3 && f.type == 3 && f.channel == channel && f.code == code)
            found.push_back(f);
    return found;
}

inline int PayloadWord(const std::vector<std::uint8_t>& payload, std::size_t at)
{
    return payload.size() < at + 2 ? -1 : payload[at] | (payload[at + 1] << 8);
}

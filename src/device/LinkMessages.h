#pragma once

// The user messages by which the device layer tells the main view what happened, as numbers (the
// offset from WM_USER) built from the one table of device messages; the program turns them into
// its posted events of the same names, tests record them. Posting never waits for the receiver.
// The numbers live in a namespace of their own so that the program's table and this one can meet
// in one file.

#include "DeviceMessages.h"

#include <cstdint>

namespace LinkMessage
{
#define QAD_LINK_MESSAGE_NUMBER(name, offset) inline constexpr int name = offset;
QAD_DEVICE_MESSAGES(QAD_LINK_MESSAGE_NUMBER)
#undef QAD_LINK_MESSAGE_NUMBER
} // namespace LinkMessage

// One posted message. `connection` says which link it belongs to: the connection logic stamps
// every message its transfer side posts with the number of the link open at that moment, and it
// travels with the message to the receiver, which drops a message of a link that has since been
// closed. 0 is a message of no link in particular.
struct LinkPost
{
    int message = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint64_t connection = 0;

    bool operator==(const LinkPost&) const = default;
};

class MessagePoster
{
public:
    void Post(int message, std::intptr_t wParam, std::intptr_t lParam)
    {
        Deliver({message, wParam, lParam, 0});
    }
    virtual void Deliver(const LinkPost& post) = 0;

protected:
    ~MessagePoster() = default;
};

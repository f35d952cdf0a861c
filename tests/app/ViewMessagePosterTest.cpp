#include "ViewMessagePoster.h"
#include "LinkMessages.h"
#include "MessageRecorder.h"
#include "UserMessages.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Every message of the device table, posted by number from another thread as the transfer thread
// does, arrives as the main view's message of that name and number, with its parameters and its
// connection number, on the view's thread.
TEST(ViewMessagePoster, EveryDeviceMessageReachesTheViewUnderItsName)
{
    ASSERT_FALSE(kDeviceMessages.empty());
    MessageRecorder view;
    ViewMessagePoster poster(&view);
    std::thread transfer(
        [&]
        {
            std::intptr_t i = 0;
            for (const DeviceMessage& m : kDeviceMessages)
            {
                poster.Deliver(LinkPost{m.offset, 1000 + i, -i, static_cast<std::uint64_t>(7 + i)});
                ++i;
            }
        });
    transfer.join();
    ASSERT_TRUE(WaitForMessages(view.messages, kDeviceMessages.size()));
    ASSERT_EQ(view.messages.size(), kDeviceMessages.size());
    for (std::size_t i = 0; i < kDeviceMessages.size(); ++i)
    {
        const DeviceMessage& m = kDeviceMessages[i];
        EXPECT_EQ(view.messages[i].name, m.name);
        EXPECT_EQ(view.messages[i].number, 0x400 + m.offset) << m.name;
        EXPECT_EQ(view.messages[i].wParam, 1000 + i) << m.name;
        EXPECT_EQ(view.messages[i].lParam, -static_cast<LParam>(i)) << m.name;
        EXPECT_EQ(view.messages[i].tag, 7 + i) << m.name << ": the connection number travels with it";
        EXPECT_EQ(view.messages[i].thread, QThread::currentThread()) << "delivered on the view's thread";
    }
}

// The program's table holds each device message once, as a message of the main view.
TEST(ViewMessagePoster, TheProgramsTableHoldsEveryDeviceMessage)
{
    for (const DeviceMessage& d : kDeviceMessages)
    {
        int found = 0;
        for (const UserMessage& u : kUserMessages)
        {
            if (u.name != d.name)
                continue;
            ++found;
            EXPECT_EQ(u.offset, d.offset) << d.name;
            EXPECT_EQ(u.receiver, "main view") << d.name;
        }
        EXPECT_EQ(found, 1) << d.name;
    }
}

// A number outside the table goes nowhere, and the messages after it arrive as ever.
TEST(ViewMessagePoster, AnUnknownNumberIsDroppedAlone)
{
    MessageRecorder view;
    ViewMessagePoster poster(&view);
    poster.Deliver(LinkPost{LinkMessage::UM_LINK_ERROR, 0, 0, 3});
    poster.Deliver(LinkPost{4321, 0, 0, 3});
    poster.Deliver(LinkPost{LinkMessage::UM_LINK_ERROR, 1, 0, 4});
    ASSERT_TRUE(WaitForMessages(view.messages, 2));
    QCoreApplication::processEvents();
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[1].name, "UM_LINK_ERROR");
    EXPECT_EQ(view.messages[1].wParam, 1u);
    EXPECT_EQ(view.messages[1].tag, 4u);
}

} // namespace

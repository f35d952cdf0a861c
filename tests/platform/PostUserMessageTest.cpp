/*
 * Checks that PostUserMessage queues a user message for a QObject receiver, and that
 * SendUserMessage delivers one synchronously. Both return false when the receiver is null or
 * already deleted. A global test environment creates the single QCoreApplication before any test
 * runs and destroys it after all of them. MessageRecorder records each delivery's name, number,
 * wParam, lParam and receiving thread. Queued cases call WaitForMessages before they read these
 * records.
 */
#include "PostUserMessage.h"
#include "MessageRecorder.h"
#include "UserMessages.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{

class CoreApplication : public testing::Environment
{
public:
    void SetUp() override
    {
        // QCoreApplication keeps references to argc and argv, so they must outlive the application
        // object. That is why they are static.
        static int argc = 1;
        static char name[] = "platform-tests";
        static char* argv[] = {name, nullptr};
        m_App = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { m_App.reset(); }

private:
    std::unique_ptr<QCoreApplication> m_App;
};

// This registers during static initialisation, so the application exists before the first test.
// Google Test takes ownership of the environment.
auto* const kApp = testing::AddGlobalTestEnvironment(new CoreApplication);

TEST(PostUserMessage, FromAnotherThreadArrivesOnTheReceiversThread)
{
    MessageRecorder receiver;
    const QPointer<QObject> target(&receiver);
    bool posted = false;
    // The sender is a plain std::thread, not a QThread. The message must still arrive on the
    // thread that owns the receiver.
    std::thread sender([&] { posted = PostUserMessage(target, UM_LINK_ERROR, 7, -3); });
    sender.join();

    ASSERT_TRUE(posted);
    ASSERT_TRUE(WaitForMessages(receiver.messages, 1));
    const RecordedMessage& got = receiver.messages.front();
    EXPECT_EQ(got.name, "UM_LINK_ERROR");
    EXPECT_EQ(got.number, 0x49A);
    EXPECT_EQ(got.wParam, 7u);
    EXPECT_EQ(got.lParam, -3);
    EXPECT_EQ(got.thread, QThread::currentThread());
}

TEST(PostUserMessage, ReachesAReceiverLivingInAnotherThread)
{
    QThread worker;
    worker.start();
    auto* receiver = new MessageRecorder;
    receiver->moveToThread(&worker);

    ASSERT_TRUE(PostUserMessage(receiver, UM_TRANSFER_DONE, 1, 2));
    // This empty call is queued behind the posted message and blocks until the worker has run it.
    // So the earlier message has been handled by the time it returns.
    QMetaObject::invokeMethod(
        receiver, [] {}, Qt::BlockingQueuedConnection);

    ASSERT_EQ(receiver->messages.size(), 1u);
    EXPECT_EQ(receiver->messages.front().thread, &worker);
    // A QObject must be deleted in the thread it lives in, so the deletion runs on the worker
    // before the worker stops.
    QMetaObject::invokeMethod(
        receiver, [receiver] { delete receiver; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

TEST(PostUserMessage, IsQueuedNotDeliveredAtOnce)
{
    MessageRecorder receiver;
    PostUserMessage(&receiver, UM_DELAY_CHANGED, 0, 0);
    // Nothing is delivered inside the call. The message waits for the event loop.
    EXPECT_TRUE(receiver.messages.empty());
    ASSERT_TRUE(WaitForMessages(receiver.messages, 1));
}

TEST(PostUserMessage, ToADeletedReceiverDoesNothing)
{
    auto* receiver = new MessageRecorder;
    const QPointer<QObject> target(receiver);
    delete receiver;
    // QPointer becomes null when its object is deleted, so this call sees no receiver.
    EXPECT_FALSE(PostUserMessage(target, UM_LINK_ERROR, 1, 1));
    EXPECT_FALSE(PostUserMessage(nullptr, UM_LINK_ERROR, 1, 1));
    QCoreApplication::processEvents();
}

TEST(PostUserMessage, StillQueuedWhenTheReceiverGoesIsDropped)
{
    auto* receiver = new MessageRecorder;
    MessageRecorder witness;
    ASSERT_TRUE(PostUserMessage(receiver, UM_LINK_ERROR, 1, 1));
    ASSERT_TRUE(PostUserMessage(&witness, UM_LINK_ERROR, 2, 2));
    // Deleting a QObject drops the events still posted to it. The witness's message must still
    // arrive.
    delete receiver;
    ASSERT_TRUE(WaitForMessages(witness.messages, 1));
    EXPECT_EQ(witness.messages.front().wParam, 2u);
}

TEST(PostUserMessage, MessagesSharingANumberAreToldApart)
{
    MessageRecorder receiver;
    // These two messages have the same number, and only the recorded name tells them apart.
    PostUserMessage(&receiver, UM_USB_RECONNECT, 0, 0);
    PostUserMessage(&receiver, UM_PRESET_SLOT_MENU, 4, 0);
    ASSERT_TRUE(WaitForMessages(receiver.messages, 2));
    EXPECT_EQ(receiver.messages[0].number, receiver.messages[1].number);
    EXPECT_EQ(receiver.messages[0].name, "UM_USB_RECONNECT");
    EXPECT_EQ(receiver.messages[1].name, "UM_PRESET_SLOT_MENU");
}

TEST(UserMessageEvent, FromPicksOnlyTheMessageAskedFor)
{
    const UserMessageEvent slotMenu(UM_PRESET_SLOT_MENU, 3, 0);
    EXPECT_NE(UserMessageEvent::From(&slotMenu, UM_PRESET_SLOT_MENU), nullptr);
    EXPECT_EQ(UserMessageEvent::From(&slotMenu, UM_USB_RECONNECT), nullptr);
    // A plain QEvent::User event is not a user message, so From returns null for it too.
    const QEvent plain(QEvent::User);
    EXPECT_EQ(UserMessageEvent::From(&plain), nullptr);
    const QEvent paint(QEvent::Paint);
    EXPECT_EQ(UserMessageEvent::From(&paint), nullptr);
}

TEST(SendUserMessage, DeliversBeforeItReturns)
{
    MessageRecorder receiver;
    // No wait is needed here, because the message is recorded before the call returns.
    EXPECT_TRUE(SendUserMessage(&receiver, UM_PNGBTN_MOUSEMOVE, 1, 2703));
    ASSERT_EQ(receiver.messages.size(), 1u);
    EXPECT_EQ(receiver.messages.front().lParam, 2703);
    EXPECT_FALSE(SendUserMessage(nullptr, UM_PNGBTN_MOUSEMOVE, 1, 2703));
}

} // namespace

#include "ViewMessagePoster.h"
#include "LinkMessages.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Every message the device layer posts must arrive as the main view's message of that number.
TEST(ViewMessagePoster, EveryDeviceMessageReachesTheViewUnderItsName)
{
    const struct
    {
        int number;
        const char* name;
    } messages[] = {
        {LinkMessage::UM_PARAM_RECEIVED, "UM_PARAM_RECEIVED"},
        {LinkMessage::UM_ALL_PRESETS_RECEIVED, "UM_ALL_PRESETS_RECEIVED"},
        {LinkMessage::UM_POSITION_RECEIVED, "UM_POSITION_RECEIVED"},
        {LinkMessage::UM_EFFECT_RECEIVED, "UM_EFFECT_RECEIVED"},
        {LinkMessage::UM_SCENES_RECEIVED, "UM_SCENES_RECEIVED"},
        {LinkMessage::UM_TRANSFER_DONE, "UM_TRANSFER_DONE"},
        {LinkMessage::UM_UPGRADE_STATUS, "UM_UPGRADE_STATUS"},
        {LinkMessage::UM_LINK_ERROR, "UM_LINK_ERROR"},
        {LinkMessage::UM_USB_RECONNECT, "UM_USB_RECONNECT"},
        {LinkMessage::UM_REPLY_ERROR, "UM_REPLY_ERROR"},
        {LinkMessage::UM_IDENTITY_RECEIVED, "UM_IDENTITY_RECEIVED"},
        {LinkMessage::UM_PRESET_NAME_RECEIVED, "UM_PRESET_NAME_RECEIVED"},
        {LinkMessage::UM_DEVICE_SOURCE, "UM_DEVICE_SOURCE"},
        {LinkMessage::UM_DEVICE_VOLUME, "UM_DEVICE_VOLUME"},
        {LinkMessage::UM_DEVICE_STATE, "UM_DEVICE_STATE"},
    };
    MessageRecorder view;
    ViewMessagePoster poster(&view);
    // Posted from another thread, as the transfer thread does.
    std::thread transfer(
        [&]
        {
            int i = 0;
            for (const auto& m : messages)
                poster.Post(m.number, 1000 + i, -i), ++i;
        });
    transfer.join();
    ASSERT_TRUE(WaitForMessages(view.messages, std::size(messages)));
    ASSERT_EQ(view.messages.size(), std::size(messages));
    for (std::size_t i = 0; i < std::size(messages); ++i)
    {
        EXPECT_EQ(view.messages[i].name, messages[i].name);
        EXPECT_EQ(view.messages[i].number, 0x400 + messages[i].number);
        EXPECT_EQ(view.messages[i].wParam, 1000 + i);
        EXPECT_EQ(view.messages[i].lParam, -static_cast<LParam>(i));
        EXPECT_EQ(view.messages[i].thread, QThread::currentThread()) << "delivered on the view's thread";
    }
}

} // namespace

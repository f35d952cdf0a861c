/*
 * Checks the user-message table `kUserMessages` and the number and Qt event type each message
 * carries. The table tests require unique names starting with "UM_", a non-empty receiver, and
 * different receivers for messages that share a number. The parameterized suite compares listed
 * messages with known numbers and their event types.
 */
#include "UserMessages.h"
#include "ParamName.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{

TEST(UserMessagesTable, NamesAreUniqueAndMatchTheirConstants)
{
    std::set<std::string_view> names;
    for (const UserMessage& message : kUserMessages)
    {
        // `insert` returns false in `.second` when the name is already in the set, so a repeated
        // name fails here.
        EXPECT_TRUE(names.insert(message.name).second) << message.name;
        EXPECT_TRUE(message.name.starts_with("UM_")) << message.name;
        EXPECT_FALSE(message.receiver.empty()) << message.name;
    }
}

TEST(UserMessagesTable, MessagesSharingANumberHaveDifferentReceivers)
{
    // Counts messages per number next to their distinct receivers: for 0x49C, two messages with
    // two receivers give 2 == 2; one shared receiver would give 1 against 2.
    std::map<int, std::set<std::string_view>> receiversByNumber;
    std::map<int, int> countByNumber;
    for (const UserMessage& message : kUserMessages)
    {
        receiversByNumber[message.Number()].insert(message.receiver);
        ++countByNumber[message.Number()];
    }
    for (const auto& [number, count] : countByNumber)
        EXPECT_EQ(receiversByNumber[number].size(), static_cast<std::size_t>(count)) << "number " << number;
}

TEST(UserMessagesTable, SharedNumbersStayDistinctMessages)
{
    EXPECT_EQ(UM_PRESET_SLOT_MENU.Number(), UM_USB_RECONNECT.Number());
    EXPECT_EQ(UM_PRESET_SLOT_MENU.EventType(), UM_USB_RECONNECT.EventType());
    // Equal number and event type must still compare unequal, so equality depends on more than the
    // number.
    EXPECT_NE(UM_PRESET_SLOT_MENU, UM_USB_RECONNECT);
    EXPECT_NE(UM_BUTTON_REPEAT, UM_OUTPUT_EQ_MODE);
    EXPECT_NE(UM_SKIN_REPEAT, UM_OUTPUT_ALL_BYPASS);
}

// The numbers as the device program's messages carry them.
struct KnownNumber
{
    UserMessage message;
    int number;
};

class UserMessageNumbers : public testing::TestWithParam<KnownNumber>
{
};

TEST_P(UserMessageNumbers, NumberAndEventType)
{
    const KnownNumber& known = GetParam();
    EXPECT_EQ(known.message.Number(), known.number);
    // The event type is offset from `QEvent::User` by the number less 0x400: 0x49C gives
    // `QEvent::User` + 0x9C, that is + 156.
    EXPECT_EQ(static_cast<int>(known.message.EventType()), QEvent::User + (known.number - 0x400));
}

// Each case is named by its message's name, which the first test requires to be unique.
INSTANTIATE_TEST_SUITE_P(
    FromTheDocuments, UserMessageNumbers,
    testing::Values(KnownNumber{UM_PRESET_SLOT_MENU, 0x49C}, KnownNumber{UM_USB_RECONNECT, 0x49C},
                    KnownNumber{UM_BUTTON_REPEAT, 0x52D}, KnownNumber{UM_PNGBTN_MOUSEMOVE, 0x65A},
                    KnownNumber{UM_SLIDER_TAKE_FOCUS, 0x4C9}, KnownNumber{UM_SLIDER_MOVING, 0x28D1},
                    KnownNumber{UM_SLIDER_MOVED, 0x28D2}, KnownNumber{UM_MIX_DLG_CLOSED, 0x52F},
                    KnownNumber{UM_DELAY_WINDOW_CLOSED, 0x531}, KnownNumber{UM_DELAY_CHANGED, 0x535},
                    KnownNumber{UM_LINK_SPARE, 0x536}, KnownNumber{UM_TRANSFER_DONE, 0x496},
                    KnownNumber{UM_UPGRADE_STATUS, 0x497}, KnownNumber{UM_LINK_ERROR, 0x49A},
                    KnownNumber{UM_IDENTITY_RECEIVED, 0x4A1}, KnownNumber{UM_PARAM_RECEIVED, 0x46E}),
    NameBy([](const KnownNumber& k) { return std::string(k.message.name); }));

} // namespace

#pragma once

// The one table of the messages between the device link and the main view: each message's name
// and its number, the offset from WM_USER. Plain C++, no Qt: the device layer builds its numbers
// from it (LinkMessages.h) and the program builds its posted user messages from it
// (UserMessages.h), so a message added here exists on both sides, and the poster's test walks
// this table.
//
// QAD_DEVICE_MESSAGES(X) calls X(name, offset) once per message.

#include <array>
#include <string_view>

#define QAD_DEVICE_MESSAGES(X)                                                                               \
    X(UM_PARAM_RECEIVED, 110)                                                                                \
    X(UM_ALL_PRESETS_RECEIVED, 111)                                                                          \
    X(UM_POSITION_RECEIVED, 112)                                                                             \
    X(UM_EFFECT_RECEIVED, 119)                                                                               \
    X(UM_SCENES_RECEIVED, 120)                                                                               \
    X(UM_TRANSFER_DONE, 150)                                                                                 \
    X(UM_UPGRADE_STATUS, 151)                                                                                \
    X(UM_LINK_ERROR, 154)                                                                                    \
    X(UM_USB_RECONNECT, 156)                                                                                 \
    X(UM_REPLY_ERROR, 160)                                                                                   \
    X(UM_IDENTITY_RECEIVED, 161)                                                                             \
    X(UM_PRESET_NAME_RECEIVED, 163)                                                                          \
    X(UM_DEVICE_SOURCE, 165)                                                                                 \
    X(UM_DEVICE_VOLUME, 166)                                                                                 \
    X(UM_DEVICE_STATE, 167)

struct DeviceMessage
{
    std::string_view name;
    int offset = 0;
};

#define QAD_DEVICE_MESSAGE_ENTRY(name, offset) DeviceMessage{#name, offset},
inline constexpr std::array kDeviceMessages{QAD_DEVICE_MESSAGES(QAD_DEVICE_MESSAGE_ENTRY)};
#undef QAD_DEVICE_MESSAGE_ENTRY

// The main view tells the device messages apart by number alone.
inline constexpr bool DeviceMessageNumbersAreUnique()
{
    for (std::size_t i = 0; i < kDeviceMessages.size(); ++i)
        for (std::size_t j = i + 1; j < kDeviceMessages.size(); ++j)
            if (kDeviceMessages[i].offset == kDeviceMessages[j].offset)
                return false;
    return true;
}
static_assert(DeviceMessageNumbersAreUnique());

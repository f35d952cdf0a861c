#pragma once

// The user messages by which the device layer tells the main view what happened. Each keeps its
// name and its number, the offset from WM_USER; the program turns them into its posted events for
// the main view (the same names in the program's message table), tests record them. Posting
// never waits for the receiver. They live in a namespace of their own so that the program's
// table and this one can meet in one file.

#include <cstdint>

namespace LinkMessage
{
constexpr int UM_PARAM_RECEIVED = 110;
constexpr int UM_ALL_PRESETS_RECEIVED = 111;
constexpr int UM_POSITION_RECEIVED = 112;
constexpr int UM_EFFECT_RECEIVED = 119;
constexpr int UM_SCENES_RECEIVED = 120;
constexpr int UM_TRANSFER_DONE = 150;
constexpr int UM_UPGRADE_STATUS = 151;
constexpr int UM_LINK_ERROR = 154;
constexpr int UM_USB_RECONNECT = 156;
constexpr int UM_REPLY_ERROR = 160;
constexpr int UM_IDENTITY_RECEIVED = 161;
constexpr int UM_PRESET_NAME_RECEIVED = 163;
constexpr int UM_DEVICE_SOURCE = 165;
constexpr int UM_DEVICE_VOLUME = 166;
constexpr int UM_DEVICE_STATE = 167;
} // namespace LinkMessage

class MessagePoster
{
public:
    virtual void Post(int message, std::intptr_t wParam, std::intptr_t lParam) = 0;

protected:
    ~MessagePoster() = default;
};
